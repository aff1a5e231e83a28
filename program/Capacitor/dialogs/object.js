// CapacitorDialogs: the Dialog plug-in of Capacitor (npm package
// @capacitor/dialog), the system's own alert, confirm and prompt boxes. Every
// operation takes the plug-in's options object, or just the message text, and
// returns a promise. In a browser (the preview) the browser's boxes stand in.
var CapacitorDialogs = (function () {
  function nativePlugin() {
    var capacitor = window.Capacitor;
    if (capacitor && capacitor.Plugins && capacitor.isPluginAvailable && capacitor.isPluginAvailable("Dialog")) {
      return capacitor.Plugins.Dialog;
    }
    return null;
  }

  function optionsOf(options) {
    return typeof options === "string" ? { message: options } : Object.assign({}, options);
  }

  // The browser's boxes show one text: the title, when given, above the message.
  function browserText(options) {
    return options.title ? options.title + "\n\n" + (options.message || "") : options.message || "";
  }

  function show(method, options, browserAnswer) {
    var plugin = nativePlugin();
    var values = optionsOf(options);
    if (plugin) {
      return Promise.resolve(plugin[method](values));
    }
    return new Promise(function (resolve) {
      resolve(browserAnswer(values));
    });
  }

  return {
    // True inside the native app with the plug-in installed.
    isAvailable: function () {
      return nativePlugin() !== null;
    },
    // { title, message, buttonTitle }: resolves once the box is closed.
    alert: function (options) {
      return show("alert", options, function (values) {
        window.alert(browserText(values));
      });
    },
    // { title, message, okButtonTitle, cancelButtonTitle } -> { value }: true
    // when the user chose OK.
    confirm: function (options) {
      return show("confirm", options, function (values) {
        return { value: window.confirm(browserText(values)) };
      });
    },
    // { title, message, okButtonTitle, cancelButtonTitle, inputPlaceholder,
    //   inputText } -> { value, cancelled }
    prompt: function (options) {
      return show("prompt", options, function (values) {
        var answer = window.prompt(browserText(values), values.inputText || "");
        return { value: answer === null ? "" : answer, cancelled: answer === null };
      });
    }
  };
})();
