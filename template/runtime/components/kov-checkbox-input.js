// <kov-checkbox-input v-model="<control>.value" v-bind="<control>">: a
// checkbox (role 5005) with its text as label and, when checked, the colour
// of its kind. Its value is a boolean, in both directions. Runs
// changeHandler (after the value has reached the object), blur and focus and
// the mouse set.
import { KovValueControl } from "../controlbase.js";
import { CHECK_EVENTS, checkedKindClasses, inputId } from "./checkfield.js";

export const KovBooleanCheck = {
  mixins: [KovValueControl],
  controlEvents: CHECK_EVENTS,
  props: {
    modelValue: { type: Boolean, default: false },
    text: { type: String, default: "" },
    kind: { type: String, default: "primary" },
  },
  computed: {
    inputId() {
      return inputId(this);
    },
    kindClasses() {
      return checkedKindClasses(this.kind, this.modelValue);
    },
  },
};

// The markup of the checkbox and the switch; `boxClass` adds the switch's.
export function booleanCheckTemplate(boxClass, role) {
  return `
    <div class="form-check ${boxClass}" v-bind="controlAttrs" v-bind:tabindex="undefined">
      <input class="form-check-input" type="checkbox" ${role} v-bind:id="inputId" v-bind:class="kindClasses"
             v-model="model" v-bind:tabindex="tabIndex" v-bind:disabled="disabled" v-on="listeners">
      <label class="form-check-label" v-bind:for="inputId">{{ text }}</label>
    </div>`;
}

export default {
  name: "KovCheckboxInput",
  mixins: [KovBooleanCheck],
  template: booleanCheckTemplate("kov-checkbox-input", ""),
};
