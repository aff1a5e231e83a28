// Shared by the help pages. Inside the program the host tells the pages its
// theme (message 10001) and, on the index, the installed plug-ins (10002);
// opened in an ordinary browser the pages simply keep the light theme.
(function () {
  "use strict";
  function call(id, data) {
    if (!window.kov || typeof window.kov.call !== "function") {
      return Promise.reject(new Error("no host"));
    }
    return window.kov.call(id, data || {});
  }
  document.addEventListener("DOMContentLoaded", function () {
    call(10001).then(function (result) {
      document.body.classList.toggle("dark", result && result.dark_theme === "1");
    }, function () {});
    var list = document.getElementById("plugins");
    if (!list) {
      return;
    }
    call(10002).then(function (result) {
      (result && result.plugins || []).forEach(function (plugin) {
        var item = document.createElement("li");
        var link = document.createElement("a");
        // A local page path; the host turns it into its own address.
        link.href = "file://" + (plugin.index.charAt(0) === "/" ? "" : "/") + plugin.index;
        link.textContent = plugin.name;
        item.appendChild(link);
        item.appendChild(document.createTextNode(" (" + plugin.vendor + ")"));
        list.appendChild(item);
      });
    }, function () {});
  });
})();
