
          navbar1: {
            name: "navbar1",
            classes: "top",
            title: "Menu",
            size: "md",
            position: "fixed-top",
            navbarStyle: "light",
            background: "info",
            brandText: "Joe\x27s",
            brandImageUrl: "app/images/logo.png",
            color: "#ffffff",
            hidden: false,
            items: [
  {
    "text": "Home",
    "class": "",
    "icon": "",
    "items": []
  }
],
            item: null,
            event: null,
            itemIndex: -1,
            itemSubindex: -1,
            itemClickHandler(event, item, index, subindex) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].navbar1;
              self.event = event;
              self.item = item;
              self.itemIndex = index;
              self.itemSubindex = subindex;
              self.event.preventDefault();
              $(KovApp.controlElement(this)).find(".navbar-collapse").collapse("hide");
view.went = item.text;
            },
            brandClickHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].navbar1;
              self.event = event;
              self.event.preventDefault();

            },
            toggleClickHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].navbar1;
              self.event = event;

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
