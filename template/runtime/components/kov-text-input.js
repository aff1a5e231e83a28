// <kov-text-input v-model="<control>.value" v-bind="<control>">: a one-line
// text input (roles 4001 and 4003 to 4009). The `type` member picks the
// browser's input type (text, password, search, email, color, tel, date,
// time); the value is the input's text, in both directions. Runs inputHandler
// (after the new value has reached the object), changeHandler, the clipboard,
// focus and keyboard handlers and the mouse set.
import { KovValueControl } from "../controlbase.js";
import { fieldClasses } from "./classes.js";
import { TEXT_EVENTS } from "./textfield.js";

export default {
  name: "KovTextInput",
  mixins: [KovValueControl],
  controlEvents: TEXT_EVENTS,
  props: {
    modelValue: { default: "" },
    type: { type: String, default: "text" },
    size: { type: String, default: "sm" },
    placeholder: { type: String, default: "" },
    readonly: { type: Boolean, default: false },
    pilled: { type: Boolean, default: false },
  },
  computed: {
    inputClasses() {
      return fieldClasses("form-control", this, this.type === "color" ? "form-control-color" : "");
    },
  },
  template: `
    <input class="form-control kov-text-input" v-bind="controlAttrs" v-bind:class="inputClasses" v-bind:type="type"
           v-model="model" v-bind:placeholder="placeholder || undefined" v-bind:readonly="readonly"
           v-bind:disabled="disabled" v-on="listeners">`,
};
