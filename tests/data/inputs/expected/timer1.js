
          timer1: {
            name: "timer1",
            interval: 1000,
            timer: null,
            event: null,
            start() {
              clearInterval(this.timer);
              this.timer = setInterval(this.interval_handler, this.interval);
            },
            stop() {
              clearInterval(this.timer);
              this.timer = null;
            },
            setInterval(interval) {
              this.interval = interval;
              if (this.timer !== null) {
                clearInterval(this.timer);
                this.timer = setInterval(this.interval_handler, this.interval);
              }
            },
            interval_handler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].timer1;
              self.event = event;


            }
          },
