
          multi1: {
            multiple: true,
            name: "multi1",
            items: ["Cats", "Dogs"],
            value: ["Dogs"],
            size: "lg",
            classes: "many",
            title: "",
            placeholder: "Some",
            tabIndex: 0,
            hidden: false,
            disabled: false,
            event: null,

            changeHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].multi1;
                self.event = event;

view.pets = self.value;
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
