// CapacitorDevice: the Device plug-in of Capacitor (npm package
// @capacitor/device), which tells what the device is, its identifier, its
// language and its battery state. Every operation returns a promise. In the
// native app the plug-in answers; in a browser (the preview) the answers come
// from what the browser knows, so the same code runs in both.
var CapacitorDevice = (function () {
  function nativePlugin() {
    var capacitor = window.Capacitor;
    if (capacitor && capacitor.Plugins && capacitor.isPluginAvailable && capacitor.isPluginAvailable("Device")) {
      return capacitor.Plugins.Device;
    }
    return null;
  }

  // The native answer when the plug-in exists, else the browser's.
  function call(method, browserAnswer) {
    var plugin = nativePlugin();
    if (plugin) {
      return Promise.resolve(plugin[method]({}));
    }
    return new Promise(function (resolve) {
      resolve(browserAnswer());
    });
  }

  function browserOperatingSystem() {
    var agent = navigator.userAgent || "";
    if (/android/i.test(agent)) return "android";
    if (/iphone|ipad|ipod/i.test(agent)) return "ios";
    if (/windows/i.test(agent)) return "windows";
    if (/mac os/i.test(agent)) return "mac";
    return "unknown";
  }

  return {
    // True inside the native app with the plug-in installed.
    isAvailable: function () {
      return nativePlugin() !== null;
    },
    // { identifier }: unique for the app on this device. The browser keeps a
    // random one in its local storage.
    getId: function () {
      return call("getId", function () {
        var key = "_capuid";
        var identifier = window.localStorage.getItem(key);
        if (!identifier) {
          identifier =
            window.crypto && window.crypto.randomUUID
              ? window.crypto.randomUUID()
              : "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".replace(/[xy]/g, function (c) {
                  var r = (Math.random() * 16) | 0;
                  return (c === "x" ? r : (r & 0x3) | 0x8).toString(16);
                });
          window.localStorage.setItem(key, identifier);
        }
        return { identifier: identifier };
      });
    },
    // { name, model, platform, operatingSystem, osVersion, manufacturer,
    //   isVirtual, memUsed, webViewVersion, ... }
    getInfo: function () {
      return call("getInfo", function () {
        var agent = navigator.userAgent || "";
        var chrome = /Chrome\/([\d.]+)/.exec(agent);
        return {
          model: navigator.platform || "",
          platform: "web",
          operatingSystem: browserOperatingSystem(),
          osVersion: "",
          manufacturer: navigator.vendor || "",
          isVirtual: false,
          webViewVersion: chrome ? chrome[1] : ""
        };
      });
    },
    // { batteryLevel (0 to 1), isCharging }; empty when the browser does not tell.
    getBatteryInfo: function () {
      var plugin = nativePlugin();
      if (plugin) {
        return Promise.resolve(plugin.getBatteryInfo({}));
      }
      if (!navigator.getBattery) {
        return Promise.resolve({});
      }
      return navigator.getBattery().then(function (battery) {
        return { batteryLevel: battery.level, isCharging: battery.charging };
      });
    },
    // { value }: the two-letter language code, for example "en".
    getLanguageCode: function () {
      return call("getLanguageCode", function () {
        return { value: (navigator.language || "en").split("-")[0].toLowerCase() };
      });
    },
    // { value }: the full language tag, for example "en-US".
    getLanguageTag: function () {
      return call("getLanguageTag", function () {
        return { value: navigator.language || "en" };
      });
    }
  };
})();
