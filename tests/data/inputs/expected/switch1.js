
          switch1: {
            name: "switch1",
            value: true,
            text: "On",
            classes: "",
            title: "",
            kind: "primary",
            tabIndex: 2,
            hidden: true,
            disabled: false,
            event: null,

            changeHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].switch1;
                self.event = event;

app.on = self.value;
            },
            blurHandler() {},
            focusHandler() {},
            clickHandler() {},
            dblclickHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
