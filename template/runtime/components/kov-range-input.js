// <kov-range-input v-model="<control>.value" v-bind="<control>">: a slider
// (role 5007) between `min` and `max` in steps of `step`, laid out
// horizontally or, with the orientation "vertical", bottom to top. Its value
// is a number, in both directions. Runs inputHandler while it slides and
// changeHandler when it is let go (both after the value has reached the
// object), blur and focus, keyup and keydown and the mouse set.
import { FOCUS_EVENTS, KovValueControl, MOUSE_EVENTS } from "../controlbase.js";

export default {
  name: "KovRangeInput",
  mixins: [KovValueControl],
  controlEvents: ["input", "change", ...FOCUS_EVENTS, "keyup", "keydown", ...MOUSE_EVENTS],
  props: {
    modelValue: { type: [Number, String], default: 50 },
    min: { type: [Number, String], default: 0 },
    max: { type: [Number, String], default: 100 },
    step: { type: [Number, String], default: 1 },
    orientation: { type: String, default: "horizontal" },
  },
  computed: {
    vertical() {
      return this.orientation === "vertical";
    },
  },
  template: `
    <input type="range" class="form-range kov-range-input" v-bind="controlAttrs"
           v-bind:class="{ 'kov-range-vertical': vertical }"
           v-bind:style="vertical ? { writingMode: 'vertical-lr', direction: 'rtl' } : undefined"
           v-bind:min="min" v-bind:max="max" v-bind:step="step" v-model.number="model"
           v-bind:disabled="disabled" v-on="listeners">`,
};
