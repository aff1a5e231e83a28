// <kov-html v-bind="<control>">...</kov-html>: an html block (role 1003). A
// box holding the user's markup, which the compiler writes between the tags,
// so that it is part of the view's template and its expressions read the
// view's data. Runs the mouse set.
import { KovControl, MOUSE_EVENTS } from "../controlbase.js";

export default {
  name: "KovHtml",
  mixins: [KovControl],
  controlEvents: MOUSE_EVENTS,
  template: `<div class="kov-html" v-bind="controlAttrs" v-on="listeners"><slot></slot></div>`,
};
