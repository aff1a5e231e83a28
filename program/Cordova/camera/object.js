// CordovaCamera: the Camera plug-in of Apache Cordova (cordova-plugin-camera),
// which takes a picture or picks one from the device's library. Both resolve
// with the picture's file address (or, with destinationType
// Camera.DestinationType.DATA_URL, its Base64 text). options are the
// plug-in's camera options (quality, targetWidth, targetHeight, encodingType,
// correctOrientation, saveToPhotoAlbum, ...). Available once the device is
// ready.
var CordovaCamera = (function () {
  function available() {
    return !!navigator.camera && typeof navigator.camera.getPicture === "function";
  }

  function getPicture(sourceType, options) {
    return new Promise(function (resolve, reject) {
      if (!available()) {
        reject(new Error("The Cordova Camera plug-in is not available"));
        return;
      }
      var Camera = window.Camera;
      var values = Object.assign(
        {
          quality: 80,
          destinationType: Camera.DestinationType.FILE_URI,
          encodingType: Camera.EncodingType.JPEG,
          correctOrientation: true
        },
        options,
        { sourceType: Camera.PictureSourceType[sourceType] }
      );
      navigator.camera.getPicture(resolve, function (message) {
        reject(new Error(String(message)));
      }, values);
    });
  }

  return {
    // True inside the app with the plug-in installed.
    isAvailable: available,
    // Opens the camera.
    takePicture: function (options) {
      return getPicture("CAMERA", options);
    },
    // Opens the picture library.
    choosePicture: function (options) {
      return getPicture("PHOTOLIBRARY", options);
    },
    // Removes the temporary pictures taken (iOS keeps them until then).
    cleanup: function () {
      return new Promise(function (resolve, reject) {
        if (!available()) {
          resolve();
          return;
        }
        navigator.camera.cleanup(resolve, function (message) {
          reject(new Error(String(message)));
        });
      });
    }
  };
})();
