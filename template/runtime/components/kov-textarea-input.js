// <kov-textarea-input v-model="<control>.value" v-bind="<control>">: the
// multi-line text area (role 5004). Its value, line breaks included, is the
// text in both directions. Runs the handlers of the text inputs.
import { KovControl } from "../controlbase.js";
import { TEXT_EVENTS, textInputClasses } from "./textfield.js";

export default {
  name: "KovTextareaInput",
  mixins: [KovControl],
  props: {
    modelValue: { default: "" },
    size: { type: String, default: "sm" },
    placeholder: { type: String, default: "" },
    readonly: { type: Boolean, default: false },
  },
  emits: ["update:modelValue"],
  computed: {
    model: {
      get() {
        return this.modelValue;
      },
      set(value) {
        this.$emit("update:modelValue", value);
      },
    },
    inputClasses() {
      return textInputClasses(this);
    },
    listeners() {
      return this.controlListeners(TEXT_EVENTS);
    },
  },
  template: `
    <textarea class="form-control kov-textarea-input" v-bind="controlAttrs" v-bind:class="inputClasses"
              v-model="model" v-bind:placeholder="placeholder || undefined" v-bind:readonly="readonly"
              v-bind:disabled="disabled" v-on="listeners"></textarea>`,
};
