
          figure1: {
            name: "figure1",
            url: "https://example.com/b.png",
            classes: "",
            caption: "Seen",
            description: "Two",
            title: "",
            imageFit: "fill",
            hidden: false,
            disabled: false,
            event: null,
            loadHandler() {},

            errorHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].figure1;
                self.event = event;

view.broken = true;
            },
            clickHandler() {},
            dblclickHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
