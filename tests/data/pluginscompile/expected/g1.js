
          g1: {
            name: "g1",
            classes: "wide \x27x\x27",
            event: null,
            caption: "Fuel \x22tank\x22 C:\\",
            value: 40,
            color: "#ff0000",
            icon: "bi bi-fuel-pump",
            size: "large",
            marks: ["empty", "half", "full\\"],
            showValue: true,
            options: { "max": 80, "step": 20 },
            clickHandler(event) {
  let
    view = app._getCurrentView(),
    views = app._getLoadedViews(),
    frames = app._getLoadedFrames(),
    dialogs = app._getLoadedDialogs(),
    self = views["Home"].g1;
  self.event = event;
view.clicks = (view.clicks || 0) + 1;
            },
            changeHandler(event) {
  let
    view = app._getCurrentView(),
    views = app._getLoadedViews(),
    frames = app._getLoadedFrames(),
    dialogs = app._getLoadedDialogs(),
    self = views["Home"].g1;
  self.event = event;
self.caption = 'Level ' + event;
            },
            setLevel(level) {
  let
    view = app._getCurrentView(),
    views = app._getLoadedViews(),
    frames = app._getLoadedFrames(),
    dialogs = app._getLoadedDialogs(),
    self = views["Home"].g1;
              self.value = TestwareGauge.clamp(level, 100);
              return self.value;
            },

          },
