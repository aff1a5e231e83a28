// <kov-progress v-model="<control>.value" v-bind="<control>">: a progress
// bar (role 1004) filled to `value` per cent (held between 0 and 100 for
// the drawing) in the colour of its kind, striped and animated as set, with
// its caption on the bar. The app moves it through the object's `value`.
// Runs the mouse set unless disabled.
import { KovControl, MOUSE_EVENTS } from "../controlbase.js";
import { kindClass } from "./classes.js";

export default {
  name: "KovProgress",
  mixins: [KovControl],
  props: {
    modelValue: { type: [Number, String], default: 0 },
    striped: { type: Boolean, default: true },
    animated: { type: Boolean, default: true },
    kind: { type: String, default: "primary" },
    caption: { type: String, default: "" },
  },
  computed: {
    percent() {
      const value = Number(this.modelValue);
      return Number.isFinite(value) ? Math.min(100, Math.max(0, value)) : 0;
    },
    barClasses() {
      return [
        kindClass("bg", this.kind),
        { "progress-bar-striped": this.striped, "progress-bar-animated": this.striped && this.animated },
      ];
    },
    listeners() {
      return this.controlListeners(this.disabled ? [] : MOUSE_EVENTS);
    },
  },
  template: `
    <div class="progress kov-progress" v-bind="controlAttrs" role="progressbar" v-bind:aria-valuenow="percent"
         aria-valuemin="0" aria-valuemax="100" v-bind:aria-label="caption || title || undefined"
         v-bind:aria-disabled="disabled ? 'true' : undefined" v-on="listeners">
      <div class="progress-bar" v-bind:class="barClasses" v-bind:style="{ width: percent + '%' }">{{ caption }}</div>
    </div>`,
};
