
          picture: {
            name: "picture",
            image: "https://example.com/a.png",
            classes: "",
            title: "",
            tabIndex: 0,
            kind: "light",
            hidden: false,
            disabled: false,
            event: null,
            blurHandler() {},
            focusHandler() {},
            clickHandler() {},
            dblclickHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},

            mouseenterHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].picture;
                self.event = event;

view.x = 1;
            },
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
