// <kov-number-input v-model="<control>.value" v-bind="<control>">: the number
// input (role 4002), with its `min`, `max` and `step`. The value reaches the
// object as a number (an empty or unreadable field gives its text, as Vue's
// number modifier does). Runs the handlers of the text inputs.
import { KovValueControl } from "../controlbase.js";
import { fieldClasses } from "./classes.js";
import { TEXT_EVENTS } from "./textfield.js";

export default {
  name: "KovNumberInput",
  mixins: [KovValueControl],
  controlEvents: TEXT_EVENTS,
  props: {
    modelValue: { default: 0 },
    size: { type: String, default: "sm" },
    placeholder: { type: String, default: "" },
    readonly: { type: Boolean, default: false },
    pilled: { type: Boolean, default: false },
    min: { type: [Number, String], default: undefined },
    max: { type: [Number, String], default: undefined },
    step: { type: [Number, String], default: undefined },
  },
  computed: {
    inputClasses() {
      return fieldClasses("form-control", this);
    },
  },
  template: `
    <input type="number" class="form-control kov-number-input" v-bind="controlAttrs" v-bind:class="inputClasses"
           v-model.number="model" v-bind:min="min" v-bind:max="max" v-bind:step="step"
           v-bind:placeholder="placeholder || undefined" v-bind:readonly="readonly" v-bind:disabled="disabled"
           v-on="listeners">`,
};
