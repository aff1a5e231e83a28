
          range1: {
            name: "range1",
            value: 12.5,
            step: 1,
            max: 100,
            min: 0,
            orientation: "vertical",
            classes: "",
            title: "",
            tabIndex: 0,
            hidden: false,
            disabled: true,
            event: null,

            inputHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].range1;
                self.event = event;

app.level = self.value;
            },
            changeHandler() {},
            blurHandler() {},
            focusHandler() {},
            clickHandler() {},
            dblclickHandler() {},

            keyupHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].range1;
                self.event = event;

app.key = event.key;
            },
            keydownHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
