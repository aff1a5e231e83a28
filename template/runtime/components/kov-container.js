// <kov-container v-bind="<control>">...</kov-container>: a container (role
// 1001). A box holding the elements of its child controls, which the
// compiler writes between the tags and places relative to the box. Runs
// the mouse set.
import { KovControl, MOUSE_EVENTS } from "../controlbase.js";

export default {
  name: "KovContainer",
  mixins: [KovControl],
  controlEvents: MOUSE_EVENTS,
  template: `<div class="kov-container" v-bind="controlAttrs" v-on="listeners"><slot></slot></div>`,
};
