// CapacitorScreenOrientation: the Screen Orientation plug-in of Capacitor
// (npm package @capacitor/screen-orientation), which reads the screen's
// orientation, locks it and tells when it changes. Orientation types are
// "portrait-primary", "portrait-secondary", "landscape-primary" and
// "landscape-secondary"; lock also takes "any", "natural", "portrait" and
// "landscape". Every operation returns a promise. In a browser (the preview)
// the browser's screen.orientation stands in.
var CapacitorScreenOrientation = (function () {
  function nativePlugin() {
    var capacitor = window.Capacitor;
    if (
      capacitor &&
      capacitor.Plugins &&
      capacitor.isPluginAvailable &&
      capacitor.isPluginAvailable("ScreenOrientation")
    ) {
      return capacitor.Plugins.ScreenOrientation;
    }
    return null;
  }

  function browserType() {
    if (window.screen && window.screen.orientation && window.screen.orientation.type) {
      return window.screen.orientation.type;
    }
    return window.innerWidth > window.innerHeight ? "landscape-primary" : "portrait-primary";
  }

  return {
    // True inside the native app with the plug-in installed.
    isAvailable: function () {
      return nativePlugin() !== null;
    },
    // { type }: the current orientation type.
    orientation: function () {
      var plugin = nativePlugin();
      return plugin ? Promise.resolve(plugin.orientation({})) : Promise.resolve({ type: browserType() });
    },
    // { orientation }, or just the orientation text.
    lock: function (options) {
      var values = typeof options === "string" ? { orientation: options } : Object.assign({}, options);
      var plugin = nativePlugin();
      if (plugin) {
        return Promise.resolve(plugin.lock(values));
      }
      if (window.screen && window.screen.orientation && window.screen.orientation.lock) {
        return window.screen.orientation.lock(values.orientation);
      }
      return Promise.reject(new Error("This browser can't lock the screen orientation"));
    },
    unlock: function () {
      var plugin = nativePlugin();
      if (plugin) {
        return Promise.resolve(plugin.unlock({}));
      }
      if (window.screen && window.screen.orientation && window.screen.orientation.unlock) {
        window.screen.orientation.unlock();
      }
      return Promise.resolve();
    },
    // Event "screenOrientationChange": the listener receives { type }.
    // Resolves to a handle with remove().
    addListener: function (eventName, listener) {
      var plugin = nativePlugin();
      if (plugin) {
        return Promise.resolve(plugin.addListener(eventName, listener));
      }
      var target = window.screen && window.screen.orientation ? window.screen.orientation : null;
      var handler = function () {
        listener({ type: browserType() });
      };
      if (eventName === "screenOrientationChange" && target && target.addEventListener) {
        target.addEventListener("change", handler);
      }
      return Promise.resolve({
        remove: function () {
          if (target && target.removeEventListener) {
            target.removeEventListener("change", handler);
          }
          return Promise.resolve();
        }
      });
    },
    removeAllListeners: function () {
      var plugin = nativePlugin();
      return plugin && plugin.removeAllListeners ? Promise.resolve(plugin.removeAllListeners({})) : Promise.resolve();
    }
  };
})();
