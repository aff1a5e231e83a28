// KovNonVisual: what the elements of the non-visual controls (timer, HTTP
// request, WebSocket) share. They draw nothing; they make the handlers of
// their control's script object run with the object as `this`.
//
// The generated methods hand the handlers to the browser and to jQuery as
// they are (setInterval(this.interval_handler, ...), socket.onopen =
// this.open_handler, .done(this.done_handler)), where `this` would be the
// window, the socket or the request settings. Each handler listed in the
// component's `handlers` option is replaced once, when the element is
// created, by the same function bound to the object; the handlers' own code
// finds the object through `self` either way.
import { KovControl } from "../controlbase.js";

const boundHandlers = new WeakSet();

export function bindHandlers(object, names) {
  if (!object) {
    return;
  }
  for (const name of names) {
    const handler = object[name];
    if (typeof handler === "function" && !boundHandlers.has(handler)) {
      const bound = handler.bind(object);
      boundHandlers.add(bound);
      object[name] = bound;
    }
  }
}

export const KovNonVisual = {
  mixins: [KovControl],
  created() {
    bindHandlers(this.scriptObject(), this.$options.handlers ?? []);
  },
  render() {
    return null;
  },
};
