// CordovaDevice: the Device plug-in of Apache Cordova (cordova-plugin-device),
// which tells what the device is. In a browser (the preview) the answers come
// from what the browser knows, so the same code runs in both.
var CordovaDevice = (function () {
  function available() {
    return !!window.device && typeof window.device.platform === "string";
  }

  return {
    // True inside the app with the plug-in installed (after deviceready).
    isAvailable: available,
    // { cordova, model, platform, uuid, version, manufacturer, isVirtual,
    //   serial, sdkVersion }: a copy of the plug-in's device object.
    getInfo: function () {
      if (available()) {
        var device = window.device;
        return {
          cordova: device.cordova,
          model: device.model,
          platform: device.platform,
          uuid: device.uuid,
          version: device.version,
          manufacturer: device.manufacturer,
          isVirtual: device.isVirtual,
          serial: device.serial,
          sdkVersion: device.sdkVersion
        };
      }
      return {
        cordova: "",
        model: navigator.platform || "",
        platform: "browser",
        uuid: "",
        version: "",
        manufacturer: navigator.vendor || "",
        isVirtual: false,
        serial: "",
        sdkVersion: ""
      };
    },
    // "Android", "iOS", "electron", "browser", ...
    platform: function () {
      return this.getInfo().platform;
    },
    // The device's identifier; empty outside the app.
    uuid: function () {
      return this.getInfo().uuid;
    }
  };
})();
