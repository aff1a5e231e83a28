
          file1: {
            name: "file1",
            value: null,
            classes: "files",
            size: "lg",
            capture: "user",
            accept: "image/*,\x22x\x22",
            title: "Pick",
            tabIndex: 2,
            hidden: true,
            pilled: true,
            disabled: true,
            multiple: true,
            event: null,

            changeHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].file1;
                self.event = event;

self.count = self.value.length;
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
