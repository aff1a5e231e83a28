// <kov-timer v-bind="<control>">: a timer (role 6002). The object's start()
// runs interval_handler every `interval` milliseconds until stop();
// setInterval(ms) changes the period, restarting a running timer. Nothing
// starts it by itself; an element taken out of the page stops its timer.
import { KovNonVisual } from "./nonvisual.js";

export default {
  name: "KovTimer",
  mixins: [KovNonVisual],
  handlers: ["interval_handler"],
  beforeUnmount() {
    const timer = this.scriptObject();
    if (timer && timer.timer !== null && typeof timer.stop === "function") {
      timer.stop();
    }
  },
};
