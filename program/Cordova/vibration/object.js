// CordovaVibration: the Vibration plug-in of Apache Cordova
// (cordova-plugin-vibration), which makes the device vibrate for a time or a
// pattern. Browsers that can vibrate do the same in the preview.
var CordovaVibration = (function () {
  function available() {
    return typeof navigator.vibrate === "function";
  }

  return {
    // True when the device (or the browser) can vibrate.
    isAvailable: available,
    // duration: milliseconds, or a pattern [vibrate, pause, vibrate, ...].
    // False when nothing can vibrate.
    vibrate: function (duration) {
      return available() ? navigator.vibrate(duration === undefined ? 500 : duration) !== false : false;
    },
    // Stops a vibration in progress.
    cancel: function () {
      if (available()) {
        navigator.vibrate(0);
      }
    }
  };
})();
