
          ws1: {
            name: "ws1",
            code: 0,
            status: 0,
            reason: "",
            socket: null,
            message: null,
            url: "wss://example.com/chat",
            protocols: ["chat", "json", "last"],
            event: null,
            open() {
              this.code = 0;
              this.status = 0;
              this.reason = "";
              this.message = null;
              this.socket = new WebSocket(this.url, this.protocols);
              this.socket.onopen = this.open_handler;
              this.socket.onclose = this.close_handler;
              this.socket.onerror = this.error_handler;
              this.socket.onmessage = this.message_handler;
            },
            close() {
              this.code = 0;
              this.status = 0;
              this.reason = "";
              this.message = null;
              if (this.socket !== null) {
                return this.socket.close();
              }
            },
            send(message) {
              this.code = 0;
              this.status = 0;
              this.reason = "";
              this.message = null;
              if (this.socket !== null) {
                return this.socket.send(message);
              }
            },
            open_handler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = dialogs["Box"].ws1;
              self.event = event;
              self.status = self.socket.readyState;

app.open = true;
            },
            close_handler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = dialogs["Box"].ws1;
              self.event = event;
              self.code = event.code;
              self.reason = event.reason;
              self.status = self.socket.readyState;


            },
            message_handler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = dialogs["Box"].ws1;
              self.event = event;
              self.message = event.data;
              self.status = self.socket.readyState;


            },
            error_handler(event) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = dialogs["Box"].ws1;
              self.event = event;
              self.status = self.socket.readyState;


            }
          },
