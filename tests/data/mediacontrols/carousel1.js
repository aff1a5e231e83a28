
          carousel1: {
            name: "carousel1",
            source: {},
            sources: [{"url": "app/images/a.png", "caption": "A"}],
            controls: false,
            indicators: false,
            captions: false,
            fade: true,
            autoplay: false,
            classes: "show",
            title: "Slides",
            imageFit: "none",
            interval: 3000,
            hidden: false,
            event: null,
            next() {
              $(KovApp.controlElement(this)).find(".carousel").carousel("next");
            },
            prev() {
              $(KovApp.controlElement(this)).find(".carousel").carousel("prev");
            },
            cycle() {
              $(KovApp.controlElement(this)).find(".carousel").carousel("cycle");
            },
            pause() {
              $(KovApp.controlElement(this)).find(".carousel").carousel("pause");
            },
            slidHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].carousel1;
                self.event = event;
                self.toIndex = event.to;
                self.fromIndex = event.from;
                self.direction = event.direction;
view.slide = self.toIndex;
            },
            slideHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].carousel1;
                self.event = event;
                self.toIndex = event.to;
                self.fromIndex = event.from;
                self.direction = event.direction;

            },
            slideClickHandler(event, index, source) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].carousel1;
                self.event = event;
                self.source = source;
                self.source.index = index;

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
