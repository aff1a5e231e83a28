
          video1: {
            name: "video1",
            source: {},
            sources: [],
            volume: 1,
            poster: "https://example.com/p.png",
            imageFit: "contain",
            controls: true,
            autoplay: false,
            playsinline: true,
            muted: false,
            loop: false,
            videoDuration: 0,
            currentTime: 0,
            isPaused: false,
            lastError: { code: 0, message: "" },
            classes: "film",
            title: "",
            hidden: false,
            event: null,
            playVideo() {
              KovApp.controlElement(this).play();
              this.isPaused = false;
            },
            pauseVideo() {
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
                self = views["Home"].video1;
              self.event = event;
              self.isPaused = false;

            },
            pauseHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].video1;
              self.event = event;
              this.isPaused = true;

            },
            timeupdateHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].video1;
              self.event = event;
              self.currentTime = event.target.currentTime;

            },
            durationchangeHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].video1;
              self.event = event;
              self.videoDuration = event.target.duration;

            },
            seekingHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].video1;
              self.event = event;
              self.currentTime = event.target.currentTime;

            },
            seekedHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].video1;
              self.event = event;
              self.currentTime = event.target.currentTime;

            },
            errorHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].video1;
              self.event = event;
              self.lastError = KovApp.controlElement(this) ? KovApp.controlElement(this).error : null;

            },
            volumechangeHandler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].video1;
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
                self = views["Home"].video1;
              self.event = event;
              self.volume = event.target.volume;
view.ready = true;
            },
            canplaythroughHandler() {},
            endedHandler() {},
            clickHandler() {},
            dblclickHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
