// CordovaGeolocation: the Geolocation plug-in of Apache Cordova
// (cordova-plugin-geolocation), which gives the device's position. The
// plug-in provides the standard navigator.geolocation, so the preview uses the
// browser's own. options: { enableHighAccuracy, timeout, maximumAge }.
var CordovaGeolocation = (function () {
  function available() {
    return !!navigator.geolocation && typeof navigator.geolocation.getCurrentPosition === "function";
  }

  function failure(error) {
    return error instanceof Error ? error : new Error((error && error.message) || "Position unavailable");
  }

  return {
    // True when the position can be asked for.
    isAvailable: available,
    // Resolves with the position: { coords: { latitude, longitude, accuracy,
    // altitude, heading, speed }, timestamp }.
    getCurrentPosition: function (options) {
      return new Promise(function (resolve, reject) {
        if (!available()) {
          reject(new Error("The position is not available"));
          return;
        }
        navigator.geolocation.getCurrentPosition(resolve, function (error) {
          reject(failure(error));
        }, Object.assign({ enableHighAccuracy: true, timeout: 30000, maximumAge: 0 }, options));
      });
    },
    // Calls onPosition at every new position; returns the watch identifier
    // for clearWatch, or null when the position is not available.
    watchPosition: function (onPosition, onError, options) {
      if (!available()) {
        return null;
      }
      return navigator.geolocation.watchPosition(onPosition, function (error) {
        if (onError) {
          onError(failure(error));
        }
      }, Object.assign({ enableHighAccuracy: true, timeout: 30000, maximumAge: 0 }, options));
    },
    clearWatch: function (watchId) {
      if (available() && watchId !== null && watchId !== undefined) {
        navigator.geolocation.clearWatch(watchId);
      }
    }
  };
})();
