
          t1: {
            name: "t1",
            event: null,
            interval: null,
            enabled: false,
            tickHandler(event) {
  let
    view = app._getCurrentView(),
    views = app._getLoadedViews(),
    frames = app._getLoadedFrames(),
    dialogs = app._getLoadedDialogs(),
    self = views["Home"].t1;
  self.event = event;
self.count = (self.count || 0) + 1;
            },

          },
