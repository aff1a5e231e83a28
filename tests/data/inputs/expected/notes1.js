
          notes1: {
            name: "notes1",
            value: "first\nsecond \x22two\x22",
            size: "sm",
            classes: "",
            title: "",
            placeholder: "",
            tabIndex: 0,
            readonly: true,
            hidden: false,
            disabled: false,
            event: null,

            inputHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].notes1;
                self.event = event;

app.typed = self.value;
            },
            changeHandler() {},
            cutHandler() {},
            copyHandler() {},
            pasteHandler() {},
            blurHandler() {},
            focusHandler() {},
            clickHandler() {},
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
