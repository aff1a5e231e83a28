// The welcome page asks the program (page messages) for its version and
// theme (10001) and for the recent and favourite projects (10002); a click
// on a project asks the program to open it (10003). Outside the program the
// page shows its static text only.
(function () {
  "use strict";
  function call(id, data) {
    if (!window.kov || typeof window.kov.call !== "function") {
      return Promise.reject(new Error("no host"));
    }
    return window.kov.call(id, data || {});
  }

  function fill(list, projects) {
    list.textContent = "";
    (projects || []).forEach(function (project) {
      var item = document.createElement("li");
      var button = document.createElement("button");
      button.type = "button";
      button.title = project.path;
      button.disabled = !project.exists;
      var name = document.createElement("span");
      name.className = "name";
      name.textContent = project.name + (project.exists ? "" : " (missing)");
      var folder = document.createElement("span");
      folder.className = "folder";
      folder.textContent = project.folder;
      button.appendChild(name);
      button.appendChild(folder);
      button.addEventListener("click", function () {
        call(10003, { path: project.path }).catch(function () {});
      });
      item.appendChild(button);
      list.appendChild(item);
    });
  }

  document.addEventListener("DOMContentLoaded", function () {
    call(10001).then(function (result) {
      document.getElementById("version").textContent = result.version;
      document.body.classList.toggle("dark", result.dark_theme === "1");
    }, function () {});
    call(10002).then(function (result) {
      fill(document.getElementById("recent"), result.recent);
      fill(document.getElementById("favorites"), result.favorites);
    }, function () {});
  });
})();
