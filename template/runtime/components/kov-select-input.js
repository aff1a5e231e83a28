// <kov-select-input v-model="<control>.value" v-bind="<control>">: a select
// (role 5002). A Bootstrap select of the control's size, optionally
// pill-shaped, offering `items` (texts), with `placeholder` shown while
// nothing is chosen. The value is the chosen item's text; `itemIndex` on the
// object follows it (-1 when the value is not among the items), and an
// `itemIndex` set by the app's code chooses that item. An object whose value
// is null at the start chooses the item at its `itemIndex`. Runs
// changeHandler (after the value has reached the object), blurHandler,
// focusHandler and the mouse set.
import { FOCUS_EVENTS, KovControl, MOUSE_EVENTS } from "../controlbase.js";
import { fieldClasses } from "./classes.js";

export default {
  name: "KovSelectInput",
  mixins: [KovControl],
  controlEvents: [...FOCUS_EVENTS, ...MOUSE_EVENTS],
  props: {
    modelValue: { default: null },
    items: { type: Array, default: () => [] },
    itemIndex: { type: Number, default: -1 },
    size: { type: String, default: "sm" },
    placeholder: { type: String, default: "" },
    pilled: { type: Boolean, default: false },
  },
  emits: ["update:modelValue"],
  computed: {
    options() {
      return this.items.map((item) => String(item));
    },
    selected: {
      get() {
        return this.modelValue ?? "";
      },
      set(value) {
        this.$emit("update:modelValue", value);
      },
    },
    selectClasses() {
      return fieldClasses("form-select", this);
    },
  },
  watch: {
    itemIndex(index) {
      this.chooseIndex(index);
    },
    modelValue(value) {
      this.followValue(value);
    },
    options() {
      this.followValue(this.modelValue);
    },
  },
  mounted() {
    if (this.modelValue == null) {
      this.chooseIndex(this.itemIndex);
    } else {
      this.followValue(this.modelValue);
    }
  },
  methods: {
    chooseIndex(index) {
      if (index >= 0 && index < this.options.length && this.options[index] !== this.modelValue) {
        this.$emit("update:modelValue", this.options[index]);
      }
    },
    followValue(value) {
      const object = this.scriptObject();
      const index = value == null ? -1 : this.options.indexOf(String(value));
      if (object && object.itemIndex !== index) {
        object.itemIndex = index;
      }
    },
    onChange(event) {
      this.$emit("update:modelValue", event.target.value);
      this.callHandler("change", event);
    },
  },
  template: `
    <select class="form-select kov-select-input" v-bind="controlAttrs" v-bind:class="selectClasses" v-bind:disabled="disabled"
            v-model="selected" v-on="listeners" v-on:change="onChange">
      <option v-if="placeholder" value="" disabled hidden>{{ placeholder }}</option>
      <option v-for="(option, index) in options" v-bind:key="index" v-bind:value="option">{{ option }}</option>
    </select>`,
};
