
          barRange: {
            name: "barRange-RANDOM",
            value: 50,
            step: 1,
            max: 100,
            min: 0,
            orientation: "horizontal",
            classes: "Bar-barRange x",
            title: "",
            tabIndex: 0,
            hidden: false,
            disabled: false,
            event: null,
            inputHandler() {},
            changeHandler() {},
            blurHandler() {},
            focusHandler() {},

            clickHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = frames["Bar"].barRange;
                self.event = event;

app.barClicked = true;
            },
            dblclickHandler() {},
            keyupHandler() {},
            keydownHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
