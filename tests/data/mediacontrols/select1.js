
          select1: {
            name: "select1",
            value: null,
            items: ["Red", "Green", "Blue"],
            itemIndex: 2,
            size: "md",
            classes: "pick",
            title: "Colour",
            placeholder: "Choose",
            tabIndex: 1,
            hidden: false,
            pilled: true,
            disabled: false,
            event: null,
            changeHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].select1;
              self.event = event;
              self.itemIndex = self.items.indexOf(event.target.value);
view.note = self.value;
            },
            blurHandler() {},

            focusHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].select1;
                self.event = event;

self.focused = true;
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
