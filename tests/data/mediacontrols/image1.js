
          image1: {
            name: "image1",
            url: "https://example.com/a.png",
            classes: "pic",
            description: "A \x22fine\x22 one",
            title: "Pic",
            imageFit: "contain",
            hidden: false,
            disabled: true,
            event: null,

            loadHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].image1;
                self.event = event;

view.loaded = true;
            },
            errorHandler() {},
            clickHandler() {},
            dblclickHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
