// CordovaScreenOrientation: the Screen Orientation plug-in of Apache Cordova
// (cordova-plugin-screen-orientation), which reads the screen's orientation,
// locks it and tells when it changes. Types are "portrait-primary",
// "portrait-secondary", "landscape-primary" and "landscape-secondary"; lock
// also takes "any", "portrait" and "landscape". The plug-in provides the
// standard screen.orientation, so the preview uses the browser's own.
var CordovaScreenOrientation = (function () {
  function orientation() {
    return window.screen && window.screen.orientation ? window.screen.orientation : null;
  }

  return {
    // True when the screen's orientation can be read and locked.
    isAvailable: function () {
      var current = orientation();
      return !!current && typeof current.lock === "function";
    },
    // The current orientation type.
    type: function () {
      var current = orientation();
      if (current && current.type) {
        return current.type;
      }
      return window.innerWidth > window.innerHeight ? "landscape-primary" : "portrait-primary";
    },
    // Resolves once locked; rejects where locking is not possible.
    lock: function (type) {
      var current = orientation();
      if (!current || typeof current.lock !== "function") {
        return Promise.reject(new Error("The screen orientation can't be locked here"));
      }
      return Promise.resolve(current.lock(type));
    },
    unlock: function () {
      var current = orientation();
      if (current && typeof current.unlock === "function") {
        current.unlock();
      }
    },
    // Calls handler(type) on every change; returns a function that stops it.
    onChange: function (handler) {
      var self = this;
      var listener = function () {
        handler(self.type());
      };
      var current = orientation();
      var target = current && typeof current.addEventListener === "function" ? current : window;
      var name = target === window ? "orientationchange" : "change";
      target.addEventListener(name, listener);
      return function () {
        target.removeEventListener(name, listener);
      };
    }
  };
})();
