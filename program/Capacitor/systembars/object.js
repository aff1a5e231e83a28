// CapacitorSystemBars: the SystemBars plug-in that comes with Capacitor's
// core (no package of its own), which sets the style of the status and
// navigation bars and shows or hides them. Every operation returns a promise;
// where the plug-in does not exist (a browser, an older Capacitor) it does
// nothing and resolves, since there are no system bars to change.
var CapacitorSystemBars = (function () {
  function nativePlugin() {
    var capacitor = window.Capacitor;
    if (capacitor && capacitor.Plugins && capacitor.isPluginAvailable && capacitor.isPluginAvailable("SystemBars")) {
      return capacitor.Plugins.SystemBars;
    }
    return null;
  }

  function call(method, options) {
    var plugin = nativePlugin();
    return plugin ? Promise.resolve(plugin[method](Object.assign({}, options))) : Promise.resolve();
  }

  return {
    // The values the options take.
    Style: { Dark: "DARK", Light: "LIGHT", Default: "DEFAULT" },
    Bar: { StatusBar: "StatusBar", NavigationBar: "NavigationBar" },
    Animation: { Fade: "FADE", None: "NONE" },

    // True inside the native app when its Capacitor has the plug-in.
    isAvailable: function () {
      return nativePlugin() !== null;
    },
    // { style, bar }: style "DARK" (light text on dark bars), "LIGHT" or
    // "DEFAULT"; without bar, both bars.
    setStyle: function (options) {
      return call("setStyle", typeof options === "string" ? { style: options } : options);
    },
    // { bar, animation }: without bar, both bars.
    show: function (options) {
      return call("show", options);
    },
    hide: function (options) {
      return call("hide", options);
    },
    // { animation }: "FADE" or "NONE", used by later show and hide calls.
    setAnimation: function (options) {
      return call("setAnimation", typeof options === "string" ? { animation: options } : options);
    }
  };
})();
