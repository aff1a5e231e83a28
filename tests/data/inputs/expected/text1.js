
          text1: {
            name: "text1",
            type: "text",
            value: "Say \x22hi\x22",
            size: "lg",
            classes: "wide",
            title: "",
            placeholder: "Name",
            tabIndex: 4,
            readonly: true,
            hidden: false,
            pilled: true,
            disabled: false,
            event: null,
            inputHandler() {},
            changeHandler() {},
            cutHandler() {},
            copyHandler() {},
            pasteHandler() {},
            blurHandler() {},
            focusHandler() {},

            clickHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].text1;
                self.event = event;

self.value = 'x';
            },
            dblclickHandler() {},

            keyupHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].text1;
                self.event = event;

view.count++;

            },
            keydownHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
