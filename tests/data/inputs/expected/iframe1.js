
          iframe1: {
            name: "iframe1",
            title: "Map",
            source: "https://example.com/?a=1&b=\x272\x27",
            classes: "",
            hidden: false,
            event: null,

            loadHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].iframe1;
                self.event = event;

app.loaded = true;
            }
          },
