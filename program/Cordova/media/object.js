// CordovaMedia: the Media plug-in of Apache Cordova (cordova-plugin-media),
// which plays and records sound files. play resolves when the sound has
// played to its end; record gives a recording that stop() ends. In a browser
// (the preview) play uses the browser's audio element; recording needs the
// app.
var CordovaMedia = (function () {
  function available() {
    return typeof window.Media === "function";
  }

  function failure(error) {
    return error instanceof Error ? error : new Error("Media error " + (error && error.code !== undefined ? error.code : error));
  }

  return {
    // True inside the app with the plug-in installed.
    isAvailable: available,
    // The plug-in's own Media object, for full control (play, pause, stop,
    // seekTo, setVolume, getCurrentPosition, getDuration, release).
    // onStatus receives the Media.MEDIA_* state changes.
    create: function (src, onStatus) {
      if (!available()) {
        throw new Error("The Cordova Media plug-in is not available");
      }
      return new window.Media(src, function () {}, function () {}, onStatus);
    },
    // Plays src (a file path or an address) once; volume from 0 to 1.
    play: function (src, volume) {
      return new Promise(function (resolve, reject) {
        if (available()) {
          var media = new window.Media(
            src,
            function () {
              media.release();
              resolve();
            },
            function (error) {
              media.release();
              reject(failure(error));
            }
          );
          if (volume !== undefined) {
            media.setVolume(volume);
          }
          media.play();
          return;
        }
        var audio = new Audio(src);
        if (volume !== undefined) {
          audio.volume = volume;
        }
        audio.onended = function () {
          resolve();
        };
        audio.onerror = function () {
          reject(new Error("Can't play " + src));
        };
        audio.play().catch(reject);
      });
    },
    // Starts recording into the file src; the result's stop() ends the
    // recording and resolves when the file is complete.
    record: function (src) {
      if (!available()) {
        return Promise.reject(new Error("The Cordova Media plug-in is not available"));
      }
      var finished = null;
      var media = new window.Media(
        src,
        function () {
          if (finished) {
            finished.resolve();
          }
        },
        function (error) {
          if (finished) {
            finished.reject(failure(error));
          }
        }
      );
      media.startRecord();
      return Promise.resolve({
        media: media,
        stop: function () {
          return new Promise(function (resolve, reject) {
            finished = { resolve: resolve, reject: reject };
            media.stopRecord();
          }).then(function () {
            media.release();
          });
        }
      });
    }
  };
})();
