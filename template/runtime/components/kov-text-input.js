// <kov-text-input v-model="<control>.value" v-bind="<control>">: a one-line
// text input (roles 4001 and 4003 to 4009). The `type` member picks the
// browser's input type (text, password, search, email, color, tel, date,
// time); the value is the input's text, in both directions. Runs inputHandler
// (after the new value has reached the object), changeHandler, the clipboard,
// focus and keyboard handlers and the mouse set.
import { KovControl } from "../controlbase.js";
import { TEXT_EVENTS, textInputClasses } from "./textfield.js";

export default {
  name: "KovTextInput",
  mixins: [KovControl],
  props: {
    modelValue: { default: "" },
    type: { type: String, default: "text" },
    size: { type: String, default: "sm" },
    placeholder: { type: String, default: "" },
    readonly: { type: Boolean, default: false },
    pilled: { type: Boolean, default: false },
  },
  emits: ["update:modelValue"],
  computed: {
    // The input's own v-model keeps the caret and the composition of
    // input methods; its listener runs before the control's handlers.
    model: {
      get() {
        return this.modelValue;
      },
      set(value) {
        this.$emit("update:modelValue", value);
      },
    },
    inputClasses() {
      return textInputClasses(this, this.type === "color" ? "form-control-color" : "");
    },
    listeners() {
      return this.controlListeners(TEXT_EVENTS);
    },
  },
  template: `
    <input class="form-control kov-text-input" v-bind="controlAttrs" v-bind:class="inputClasses" v-bind:type="type"
           v-model="model" v-bind:placeholder="placeholder || undefined" v-bind:readonly="readonly"
           v-bind:disabled="disabled" v-on="listeners">`,
};
