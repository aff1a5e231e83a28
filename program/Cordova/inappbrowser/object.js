// CordovaInAppBrowser: the InAppBrowser plug-in of Apache Cordova
// (cordova-plugin-inappbrowser), which opens web pages in a browser view over
// the app or in the system's browser. open returns the browser view (with
// close(), show(), hide(), executeScript(), insertCSS() and
// addEventListener("loadstart" | "loadstop" | "loaderror" | "exit", ...)). In
// a browser (the preview) a new window stands in.
var CordovaInAppBrowser = (function () {
  function available() {
    return !!window.cordova && !!window.cordova.InAppBrowser;
  }

  return {
    // True inside the app with the plug-in installed.
    isAvailable: available,
    // target: "_blank" (the browser view, the default), "_self" or "_system";
    // options: the plug-in's option text, e.g. "location=yes,toolbar=yes".
    open: function (url, target, options) {
      if (available()) {
        return window.cordova.InAppBrowser.open(url, target || "_blank", options || "location=yes");
      }
      return window.open(url, target === "_self" ? "_self" : "_blank");
    },
    // Opens the address in the system's own browser.
    openInSystemBrowser: function (url) {
      return this.open(url, "_system");
    }
  };
})();
