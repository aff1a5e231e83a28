// CordovaNetwork: the Network Information plug-in of Apache Cordova
// (cordova-plugin-network-information), which tells the kind of connection:
// "unknown", "ethernet", "wifi", "2g", "3g", "4g", "cellular" or "none". In a
// browser (the preview) the browser's online state stands in.
var CordovaNetwork = (function () {
  function available() {
    return !!navigator.connection && typeof navigator.connection.type === "string" && !!window.Connection;
  }

  return {
    // True inside the app with the plug-in installed.
    isAvailable: available,
    // The connection's kind (one of the Connection constants of the plug-in).
    type: function () {
      if (available()) {
        return navigator.connection.type;
      }
      return navigator.onLine === false ? "none" : "unknown";
    },
    // False when there is no connection at all.
    isOnline: function () {
      return this.type() !== "none";
    }
  };
})();
