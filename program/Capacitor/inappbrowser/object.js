// CapacitorInAppBrowser: the InAppBrowser plug-in of Capacitor (npm package
// @capacitor/inappbrowser), which opens a web address in a web view inside
// the app, in the system's in-app browser or in the default browser. Every
// operation returns a promise and takes the plug-in's { url, options }
// object, or just the address; options not given keep the plug-in's defaults.
// In a browser (the preview) every address opens in a new browser tab.
var CapacitorInAppBrowser = (function () {
  var defaultWebViewOptions = {
    showToolbar: true,
    showURL: true,
    clearCache: true,
    clearSessionCache: true,
    mediaPlaybackRequiresUserAction: false,
    closeButtonText: "Close",
    toolbarPosition: 0,
    showNavigationButtons: true,
    leftToRight: false,
    customWebViewUserAgent: null,
    android: { allowZoom: false, hardwareBack: true, pauseMedia: true },
    iOS: {
      allowOverScroll: true,
      enableViewportScale: false,
      allowInLineMediaPlayback: false,
      surpressIncrementalRendering: false,
      viewStyle: 2,
      animationEffect: 2
    }
  };
  var defaultSystemBrowserOptions = {
    android: { showTitle: false, hideToolbarOnScroll: false, viewStyle: 0, startAnimation: 0, exitAnimation: 1 },
    iOS: { closeButtonText: 2, viewStyle: 2, animationEffect: 2, enableBarsCollapsing: true, enableReadersMode: false }
  };

  function nativePlugin() {
    var capacitor = window.Capacitor;
    if (capacitor && capacitor.Plugins && capacitor.isPluginAvailable && capacitor.isPluginAvailable("InAppBrowser")) {
      return capacitor.Plugins.InAppBrowser;
    }
    return null;
  }

  // The plug-in's options object, each platform group merged over its defaults.
  function withDefaults(defaults, options) {
    var merged = Object.assign({}, defaults, options);
    merged.android = Object.assign({}, defaults.android, options && options.android);
    merged.iOS = Object.assign({}, defaults.iOS, options && options.iOS);
    return merged;
  }

  function open(method, model, defaults) {
    var values = typeof model === "string" ? { url: model } : Object.assign({}, model);
    if (defaults) {
      values.options = withDefaults(defaults, values.options);
    }
    var plugin = nativePlugin();
    if (plugin) {
      return Promise.resolve(plugin[method](values));
    }
    return new Promise(function (resolve) {
      window.open(values.url, "_blank");
      resolve();
    });
  }

  return {
    defaultWebViewOptions: defaultWebViewOptions,
    defaultSystemBrowserOptions: defaultSystemBrowserOptions,

    // True inside the native app with the plug-in installed.
    isAvailable: function () {
      return nativePlugin() !== null;
    },
    // A web view inside the app, with a toolbar to close it.
    openInWebView: function (model) {
      return open("openInWebView", model, defaultWebViewOptions);
    },
    // The system's in-app browser (Custom Tabs, SFSafariViewController).
    openInSystemBrowser: function (model) {
      return open("openInSystemBrowser", model, defaultSystemBrowserOptions);
    },
    // The device's default browser, outside the app.
    openInExternalBrowser: function (model) {
      return open("openInExternalBrowser", model, null);
    },
    // Closes the web view or system browser that is open.
    close: function () {
      var plugin = nativePlugin();
      return plugin ? Promise.resolve(plugin.close({})) : Promise.resolve();
    },
    // Events "browserClosed", "browserPageLoaded" and
    // "browserPageNavigationCompleted"; resolves to a handle with remove().
    addListener: function (eventName, listener) {
      var plugin = nativePlugin();
      if (plugin) {
        return Promise.resolve(plugin.addListener(eventName, listener));
      }
      return Promise.resolve({
        remove: function () {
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
