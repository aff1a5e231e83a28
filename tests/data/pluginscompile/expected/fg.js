
          fg: {
            name: "fg-RANDOM",
            classes: "Bar-fg c",
            event: null,
            clickHandler(event) {
  let
    view = app._getCurrentView(),
    views = app._getLoadedViews(),
    frames = app._getLoadedFrames(),
    dialogs = app._getLoadedDialogs(),
    self = frames["Bar"].fg;
  self.event = event;
view.clicks = (view.clicks || 0) + 1;
            },
            changeHandler(event) {
  let
    view = app._getCurrentView(),
    views = app._getLoadedViews(),
    frames = app._getLoadedFrames(),
    dialogs = app._getLoadedDialogs(),
    self = frames["Bar"].fg;
  self.event = event;
self.caption = 'Level ' + event;
            },
            setLevel(level) {
  let
    view = app._getCurrentView(),
    views = app._getLoadedViews(),
    frames = app._getLoadedFrames(),
    dialogs = app._getLoadedDialogs(),
    self = frames["Bar"].fg;
              self.value = TestwareGauge.clamp(level, 100);
              return self.value;
            },

          },
