// <kov-file-input v-model="<control>.value" v-bind="<control>">: a file input
// (role 5001). A Bootstrap file field of the control's size, optionally
// pill-shaped, that takes the accepted types, the capture source and the
// multiple switch of its object. Its value is the chosen File (null when
// none), or with `multiple` the array of chosen Files; setting the value to
// null or an empty array clears the field. Runs changeHandler (after the
// value has reached the object), blurHandler, focusHandler and the mouse set.
import { FOCUS_EVENTS, KovControl, MOUSE_EVENTS } from "../controlbase.js";
import { fieldClasses } from "./classes.js";

function isEmptyValue(value) {
  return value == null || (Array.isArray(value) && value.length === 0);
}

export default {
  name: "KovFileInput",
  mixins: [KovControl],
  controlEvents: [...FOCUS_EVENTS, ...MOUSE_EVENTS],
  props: {
    modelValue: { default: null },
    size: { type: String, default: "sm" },
    capture: { type: String, default: "" },
    accept: { type: String, default: "" },
    pilled: { type: Boolean, default: false },
    multiple: { type: Boolean, default: false },
  },
  emits: ["update:modelValue"],
  computed: {
    inputClasses() {
      return fieldClasses("form-control", this);
    },
  },
  watch: {
    modelValue(value) {
      // A browser lets a script clear a file field, never fill one.
      if (isEmptyValue(value) && this.$refs.input) {
        this.$refs.input.value = "";
      }
    },
  },
  methods: {
    onChange(event) {
      const files = Array.from(event.target.files ?? []);
      this.$emit("update:modelValue", this.multiple ? files : (files[0] ?? null));
      this.callHandler("change", event);
    },
  },
  template: `
    <input ref="input" type="file" class="form-control kov-file-input" v-bind="controlAttrs" v-bind:class="inputClasses"
           v-bind:accept="accept || undefined" v-bind:capture="capture || undefined" v-bind:multiple="multiple"
           v-bind:disabled="disabled" v-on="listeners" v-on:change="onChange">`,
};
