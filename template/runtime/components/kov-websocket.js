// <kov-websocket v-bind="<control>">: a WebSocket client (role 6003). The
// object's open() connects to `url` with its `protocols`, send(message)
// sends and close() closes; open_handler, message_handler, close_handler and
// error_handler keep `status`, `message`, `code` and `reason` and run the
// user's code. An element taken out of the page closes its socket.
import { KovNonVisual } from "./nonvisual.js";

export default {
  name: "KovWebsocket",
  mixins: [KovNonVisual],
  handlers: ["open_handler", "close_handler", "message_handler", "error_handler"],
  beforeUnmount() {
    const socket = this.scriptObject()?.socket;
    if (socket && socket.readyState <= 1) {
      socket.close();
    }
  },
};
