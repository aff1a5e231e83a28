// CordovaBattery: the Battery Status plug-in of Apache Cordova
// (cordova-plugin-battery-status), which reports the battery's level and
// whether the device is plugged in: { level (0 to 100), isPlugged }. Each
// operation adds a listener and returns a function that removes it. The app's
// own BatteryStatus, BatteryLow and BatteryCritical events report the same.
var CordovaBattery = (function () {
  function listen(name, handler) {
    var listener = function (event) {
      handler({ level: event.level, isPlugged: event.isPlugged });
    };
    window.addEventListener(name, listener, false);
    return function () {
      window.removeEventListener(name, listener, false);
    };
  }

  return {
    // True inside the app with the plug-in installed.
    isAvailable: function () {
      return !!navigator.battery;
    },
    // Every change of level or of the plug.
    onStatus: function (handler) {
      return listen("batterystatus", handler);
    },
    // The level fell to the low threshold (20).
    onLow: function (handler) {
      return listen("batterylow", handler);
    },
    // The level fell to the critical threshold (5).
    onCritical: function (handler) {
      return listen("batterycritical", handler);
    }
  };
})();
