// CordovaMediaCapture: the Media Capture plug-in of Apache Cordova
// (cordova-plugin-media-capture), which records sound, pictures and videos
// with the device's own recorder apps. Each resolves with the list of files
// recorded: [{ name, fullPath, type, size, lastModifiedDate }]. options:
// { limit (how many), duration (seconds, sound and video) }. Available once
// the device is ready.
var CordovaMediaCapture = (function () {
  function capture() {
    return navigator.device && navigator.device.capture ? navigator.device.capture : null;
  }

  function record(method, options) {
    return new Promise(function (resolve, reject) {
      var plugin = capture();
      if (!plugin) {
        reject(new Error("The Cordova Media Capture plug-in is not available"));
        return;
      }
      plugin[method](resolve, function (error) {
        reject(new Error("Capture error " + (error && error.code !== undefined ? error.code : error)));
      }, Object.assign({ limit: 1 }, options));
    });
  }

  return {
    // True inside the app with the plug-in installed.
    isAvailable: function () {
      return capture() !== null;
    },
    captureAudio: function (options) {
      return record("captureAudio", options);
    },
    captureImage: function (options) {
      return record("captureImage", options);
    },
    captureVideo: function (options) {
      return record("captureVideo", options);
    }
  };
})();
