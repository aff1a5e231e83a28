// CordovaFile: the File plug-in of Apache Cordova (cordova-plugin-file), which
// reads and writes text files in the app's own folders. A folder is one of the
// plug-in's folder addresses (CordovaFile.directories(), e.g.
// cordova.file.dataDirectory); without one the app's data folder is used.
// Every operation returns a promise. Available once the device is ready.
var CordovaFile = (function () {
  function available() {
    return typeof window.resolveLocalFileSystemURL === "function" && !!window.cordova && !!window.cordova.file;
  }

  function failure(error) {
    return error instanceof Error ? error : new Error("File error " + (error && error.code !== undefined ? error.code : error));
  }

  // The entry of fileName in directory; create makes a missing file.
  function fileEntry(directory, fileName, create) {
    return new Promise(function (resolve, reject) {
      if (!available()) {
        reject(new Error("The Cordova File plug-in is not available"));
        return;
      }
      window.resolveLocalFileSystemURL(
        directory || window.cordova.file.dataDirectory,
        function (folder) {
          folder.getFile(fileName, { create: !!create, exclusive: false }, resolve, function (error) {
            reject(failure(error));
          });
        },
        function (error) {
          reject(failure(error));
        }
      );
    });
  }

  return {
    // True inside the app with the plug-in installed.
    isAvailable: available,
    // The plug-in's folder addresses: dataDirectory, cacheDirectory,
    // applicationDirectory, externalDataDirectory (Android), documentsDirectory
    // (iOS), ...; an empty object outside the app.
    directories: function () {
      return available() ? window.cordova.file : {};
    },
    // The whole text of a file.
    readText: function (fileName, directory) {
      return fileEntry(directory, fileName, false).then(function (entry) {
        return new Promise(function (resolve, reject) {
          entry.file(function (file) {
            var reader = new FileReader();
            reader.onloadend = function () {
              resolve(String(reader.result === null ? "" : reader.result));
            };
            reader.onerror = function () {
              reject(failure(reader.error));
            };
            reader.readAsText(file);
          }, function (error) {
            reject(failure(error));
          });
        });
      });
    },
    // Replaces the file's text, creating the file when missing.
    writeText: function (fileName, text, directory) {
      return fileEntry(directory, fileName, true).then(function (entry) {
        return new Promise(function (resolve, reject) {
          entry.createWriter(function (writer) {
            var truncated = false;
            // An existing longer file is cut first, so no old tail remains.
            writer.onwriteend = function () {
              if (truncated) {
                resolve();
                return;
              }
              truncated = true;
              writer.write(new Blob([String(text)], { type: "text/plain" }));
            };
            writer.onerror = function () {
              reject(failure(writer.error));
            };
            writer.truncate(0);
          }, function (error) {
            reject(failure(error));
          });
        });
      });
    },
    // True when the file exists.
    exists: function (fileName, directory) {
      return fileEntry(directory, fileName, false).then(
        function () {
          return true;
        },
        function (error) {
          if (!available()) {
            throw error;
          }
          return false;
        }
      );
    },
    // Deletes the file.
    remove: function (fileName, directory) {
      return fileEntry(directory, fileName, false).then(function (entry) {
        return new Promise(function (resolve, reject) {
          entry.remove(resolve, function (error) {
            reject(failure(error));
          });
        });
      });
    }
  };
})();
