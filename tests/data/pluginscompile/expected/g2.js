
          g2: {
            name: "g2",
            classes: "",
            event: null,
            clickHandler(event) {
  let
    view = app._getCurrentView(),
    views = app._getLoadedViews(),
    frames = app._getLoadedFrames(),
    dialogs = app._getLoadedDialogs(),
    self = views["Home"].g2;
  self.event = event;
//__APP_PLUGIN_CLICK_USER_CODE__
            },
            changeHandler(event) {
  let
    view = app._getCurrentView(),
    views = app._getLoadedViews(),
    frames = app._getLoadedFrames(),
    dialogs = app._getLoadedDialogs(),
    self = views["Home"].g2;
  self.event = event;
//__APP_PLUGIN_CHANGE_USER_CODE__
            },
            setLevel(level) {
  let
    view = app._getCurrentView(),
    views = app._getLoadedViews(),
    frames = app._getLoadedFrames(),
    dialogs = app._getLoadedDialogs(),
    self = views["Home"].g2;
              self.value = TestwareGauge.clamp(level, 100);
              return self.value;
            },

          },
