// <kov-label v-bind="<control>">: a label (role 1010). Its text, line breaks
// kept, between an optional icon on either side; `input` names the id of
// the input it labels. Runs the mouse set.
import { KovControl, MOUSE_EVENTS } from "../controlbase.js";

export default {
  name: "KovLabel",
  mixins: [KovControl],
  controlEvents: MOUSE_EVENTS,
  props: {
    input: { type: String, default: "" },
    text: { type: String, default: "" },
    leftIcon: { type: String, default: "" },
    rightIcon: { type: String, default: "" },
  },
  template: `
    <label class="kov-label" v-bind="controlAttrs" v-bind:for="input || undefined" v-on="listeners">
      <i v-if="leftIcon" v-bind:class="leftIcon" aria-hidden="true"></i>
      <span class="kov-label-text">{{ text }}</span>
      <i v-if="rightIcon" v-bind:class="rightIcon" aria-hidden="true"></i>
    </label>`,
};
