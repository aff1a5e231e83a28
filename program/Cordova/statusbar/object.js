// CordovaStatusBar: the StatusBar plug-in of Apache Cordova
// (cordova-plugin-statusbar), which shows, hides and colours the system's
// status bar. Outside the app (the preview) there is no status bar: every
// operation does nothing.
var CordovaStatusBar = (function () {
  function plugin() {
    return window.StatusBar && typeof window.StatusBar.show === "function" ? window.StatusBar : null;
  }

  return {
    // True inside the app with the plug-in installed.
    isAvailable: function () {
      return plugin() !== null;
    },
    show: function () {
      if (plugin()) {
        plugin().show();
      }
    },
    hide: function () {
      if (plugin()) {
        plugin().hide();
      }
    },
    // True while the status bar shows.
    isVisible: function () {
      return plugin() ? !!plugin().isVisible : false;
    },
    // A colour as "#rrggbb" (or a name the plug-in knows, e.g. "black").
    setBackgroundColor: function (color) {
      if (!plugin()) {
        return;
      }
      if (/^#/.test(color)) {
        plugin().backgroundColorByHexString(color);
      } else {
        plugin().backgroundColorByName(color);
      }
    },
    // Dark text, for light backgrounds.
    styleDefault: function () {
      if (plugin()) {
        plugin().styleDefault();
      }
    },
    // Light text, for dark backgrounds.
    styleLightContent: function () {
      if (plugin()) {
        plugin().styleLightContent();
      }
    },
    // True lets the app's page run under the status bar.
    overlaysWebView: function (overlays) {
      if (plugin()) {
        plugin().overlaysWebView(!!overlays);
      }
    }
  };
})();
