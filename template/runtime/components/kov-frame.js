// <kov-frame v-bind="<frame control>">...</kov-frame>: a frame control
// (role 1002). A box showing the controls of a frame, whose elements the
// compiler writes between the tags, each bound to the frame's data object
// through the frame control's `frameView`. The frame object is shared by
// every view that shows the frame. Runs the mouse set.
import { KovControl, MOUSE_EVENTS } from "../controlbase.js";

export default {
  name: "KovFrame",
  mixins: [KovControl],
  controlEvents: MOUSE_EVENTS,
  props: {
    // The frame's data object; null when the project has no such frame.
    frameView: { type: Object, default: null },
  },
  template: `<div class="kov-frame" v-bind="controlAttrs" v-on="listeners"><slot></slot></div>`,
};
