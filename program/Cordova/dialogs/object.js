// CordovaDialogs: the Dialogs plug-in of Apache Cordova
// (cordova-plugin-dialogs), the system's own alert, confirm and prompt boxes
// and its beep. Every box returns a promise. In a browser (the preview) the
// browser's boxes stand in.
var CordovaDialogs = (function () {
  function notification() {
    return navigator.notification && typeof navigator.notification.alert === "function" ? navigator.notification : null;
  }

  function browserText(message, title) {
    return title ? title + "\n\n" + message : message;
  }

  return {
    // True inside the app with the plug-in installed.
    isAvailable: function () {
      return notification() !== null;
    },
    // Resolves once the box is closed.
    alert: function (message, title, buttonName) {
      return new Promise(function (resolve) {
        var plugin = notification();
        if (plugin) {
          plugin.alert(String(message), resolve, title, buttonName);
        } else {
          window.alert(browserText(String(message), title));
          resolve();
        }
      });
    },
    // Resolves with the number of the button chosen (1 for the first); 0
    // when the box was closed without a choice. buttonLabels: an array of
    // texts, by default ["OK", "Cancel"].
    confirm: function (message, title, buttonLabels) {
      return new Promise(function (resolve) {
        var plugin = notification();
        if (plugin) {
          plugin.confirm(String(message), resolve, title, buttonLabels);
        } else {
          resolve(window.confirm(browserText(String(message), title)) ? 1 : 2);
        }
      });
    },
    // Resolves with { buttonIndex, input1 }: the button chosen and the text.
    prompt: function (message, title, buttonLabels, defaultText) {
      return new Promise(function (resolve) {
        var plugin = notification();
        if (plugin) {
          plugin.prompt(String(message), resolve, title, buttonLabels, defaultText);
        } else {
          var answer = window.prompt(browserText(String(message), title), defaultText || "");
          resolve({ buttonIndex: answer === null ? 2 : 1, input1: answer === null ? "" : answer });
        }
      });
    },
    // Beeps times times (once by default); nothing in a browser.
    beep: function (times) {
      var plugin = notification();
      if (plugin) {
        plugin.beep(times || 1);
      }
    }
  };
})();
