    
    sum(a, b) {
      let
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
return a + b;
    },

    greet() {
      let
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
  const who = view ? view.name : "nobody";
  return "Hello " + who;
    },

