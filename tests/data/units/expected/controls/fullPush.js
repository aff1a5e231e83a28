
          fullPush: {
            name: "fullPush",
            classes: "wide",
            size: "lg",
            title: "It\x27s \x22it\x22",
            tabIndex: -1,
            text: " Say \x22hi\x22\n",
            kind: "danger",
            outline: true,
            pilled: true,
            active: true,
            leftIcon: "bi bi-star",
            rightIcon: "bi bi-x",
            leftBadge: "3",
            leftBadgeKind: "info",
            leftBadgePilled: true,
            rightBadge: "new",
            rightBadgeKind: "dark",
            rightBadgePilled: true,
            hidden: true,
            disabled: true,
            event: null,

            blurHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].fullPush;
                self.event = event;

self.text = "left";
            },
            focusHandler() {},

            clickHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].fullPush;
                self.event = event;

self.text = 'done';
            },
            dblclickHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
