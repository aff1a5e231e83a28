// <kov-multi-select-input v-model="<control>.value" v-bind="<control>">: a
// multi-select (role 5003). A Bootstrap list box of the control's size
// offering `items` (texts); the value is the array of the chosen items'
// texts, in the order of the items. `placeholder`, when given, heads the list
// as an entry that cannot be chosen. Runs changeHandler (after the value has
// reached the object), blurHandler, focusHandler and the mouse set.
import { FOCUS_EVENTS, KovControl, MOUSE_EVENTS } from "../controlbase.js";
import { sizeClass } from "./classes.js";

export default {
  name: "KovMultiSelectInput",
  mixins: [KovControl],
  controlEvents: [...FOCUS_EVENTS, ...MOUSE_EVENTS],
  props: {
    modelValue: { default: () => [] },
    items: { type: Array, default: () => [] },
    size: { type: String, default: "sm" },
    placeholder: { type: String, default: "" },
    // Always true: declared so that it does not reach the element twice.
    multiple: { type: Boolean, default: true },
  },
  emits: ["update:modelValue"],
  computed: {
    options() {
      return this.items.map((item) => String(item));
    },
    selected: {
      get() {
        return Array.isArray(this.modelValue) ? this.modelValue.map((value) => String(value)) : [];
      },
      set(values) {
        this.$emit("update:modelValue", values);
      },
    },
    selectClasses() {
      return sizeClass("form-select", this.size);
    },
  },
  methods: {
    onChange(event) {
      this.$emit(
        "update:modelValue",
        Array.from(event.target.selectedOptions, (option) => option.value),
      );
      this.callHandler("change", event);
    },
  },
  template: `
    <select multiple class="form-select kov-multi-select-input" v-bind="controlAttrs" v-bind:class="selectClasses"
            v-bind:disabled="disabled" v-model="selected" v-on="listeners" v-on:change="onChange">
      <option v-if="placeholder" value="" disabled>{{ placeholder }}</option>
      <option v-for="(option, index) in options" v-bind:key="index" v-bind:value="option">{{ option }}</option>
    </select>`,
};
