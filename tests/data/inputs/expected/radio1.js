
          radio1: {
            app: app,
            name: "radio1",
            value: "v",
            group: "g",
            text: "",
            classes: "",
            title: "T",
            kind: "pri\x22mary",
            tabIndex: 0,
            hidden: false,
            disabled: false,
            event: null,
            changeHandler() {},
            blurHandler() {},

            focusHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].radio1;
                self.event = event;

app.focused = true;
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
