
          audio1: {
            name: "audio1",
            source: {},
            sources: [{"url": "app/files/a.wav", "type": "audio/wav"}],
            volume: 0.5,
            controls: false,
            autoplay: true,
            muted: true,
            loop: true,
            audioDuration: 0,
            currentTime: 0,
            isPaused: false,
            lastError: { code: 0, message: "" },
            classes: "sound",
            title: "Tone",
            hidden: false,
            event: null,
            playAudio() {
              KovApp.controlElement(this).play();
              this.isPaused = false;
            },
            pauseAudio() {
              KovApp.controlElement(this).pause();
              this.isPaused = true;
            },
            stop() {
              KovApp.controlElement(this).pause();
              KovApp.controlElement(this).currentTime = 0;
              this.isPaused = true;
              this.currentTime = 0;
            },
            seek(seconds) {
              KovApp.controlElement(this).currentTime = seconds;
            },
            setVolume(volume) {
              KovApp.controlElement(this).volume = volume;
            },
            setSource(mediaUrl, mediaType) {
              this.source = {"url": mediaUrl, "type": mediaType};
            },
            appendSource(mediaUrl, mediaType) {
              this.sources.push({"url": mediaUrl, "type": mediaType});
            },
            playHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].audio1;
              self.event = event;
              self.isPaused = false;
view.playing = true;
            },
            pauseHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].audio1;
              self.event = event;
              this.isPaused = true;

            },
            timeupdateHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].audio1;
              self.event = event;
              self.currentTime = event.target.currentTime;

            },
            durationchangeHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].audio1;
              self.event = event;
              self.audioDuration = event.target.duration;

            },
            seekingHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].audio1;
              self.event = event;
              self.currentTime = event.target.currentTime;

            },
            seekedHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].audio1;
              self.event = event;
              self.currentTime = event.target.currentTime;

            },
            errorHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].audio1;
              self.event = event;
              self.lastError = KovApp.controlElement(this) ? KovApp.controlElement(this).error : null;

            },
            volumechangeHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].audio1;
              self.event = event;
              self.muted = event.target.muted;
              self.volume = event.target.volume;

            },
            canplayHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].audio1;
              self.event = event;
              self.volume = event.target.volume;

            },
            canplaythroughHandler() {},

            endedHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].audio1;
                self.event = event;

view.playing = false;
            },
            clickHandler() {},
            dblclickHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
