// <kov-textarea-input v-model="<control>.value" v-bind="<control>">: the
// multi-line text area (role 5004). Its value, line breaks included, is the
// text in both directions. Runs the handlers of the text inputs.
import { KovValueControl } from "../controlbase.js";
import { fieldClasses } from "./classes.js";
import { TEXT_EVENTS } from "./textfield.js";

export default {
  name: "KovTextareaInput",
  mixins: [KovValueControl],
  controlEvents: TEXT_EVENTS,
  props: {
    modelValue: { default: "" },
    size: { type: String, default: "sm" },
    placeholder: { type: String, default: "" },
    readonly: { type: Boolean, default: false },
  },
  computed: {
    inputClasses() {
      return fieldClasses("form-control", this);
    },
  },
  template: `
    <textarea class="form-control kov-textarea-input" v-bind="controlAttrs" v-bind:class="inputClasses"
              v-model="model" v-bind:placeholder="placeholder || undefined" v-bind:readonly="readonly"
              v-bind:disabled="disabled" v-on="listeners"></textarea>`,
};
