// <kov-radio-input v-model="<control>.value" v-bind="<control>">: a radio
// button (role 5008). Its `value` is the text it stands for; the choice of
// its group lives on the app, as the app member named after the group:
// app.<group> holds the value of the checked button of the group (null while
// none is), and setting it checks the button of that value. Runs
// changeHandler (after app.<group> has changed), blur and focus and the
// mouse set.
import { KovControl, ownId } from "../controlbase.js";
import { Vue } from "../vendor.js";
import { CHECK_EVENTS, checkedKindClasses, inputId } from "./checkfield.js";

// The choices of groups that cannot live on the app: a button without a
// group stands alone, and a group named like a member the app already has
// (a method, a setting) must not overwrite it.
const privateChoices = Vue.reactive({});

// The reactive object that holds the choice of a group, and its key there.
// A button without a group keeps a choice of its own: another document may
// hold a button of its name.
function choiceHolder(app, group, button) {
  if (!group) {
    return { holder: privateChoices, key: `\u0000${ownId(button, "choice")}` };
  }
  const data = app?.$data;
  if (data) {
    // A new member of the app's data is reactive and reads and writes
    // through `app` like the members app.js declares.
    if (Object.prototype.hasOwnProperty.call(data, group)) {
      return { holder: data, key: group };
    }
    if (!(group in app)) {
      data[group] = null;
      return { holder: data, key: group };
    }
  }
  return { holder: privateChoices, key: group };
}

export default {
  name: "KovRadioInput",
  mixins: [KovControl],
  props: {
    modelValue: { default: "" },
    app: { default: null },
    group: { type: String, default: "" },
    text: { type: String, default: "" },
    kind: { type: String, default: "primary" },
  },
  emits: ["update:modelValue"],
  data() {
    return { choice: choiceHolder(this.app ?? globalThis.app, this.group, this) };
  },
  computed: {
    checked() {
      const { holder, key } = this.choice;
      return holder[key] === this.modelValue;
    },
    inputId() {
      return inputId(this);
    },
    kindClasses() {
      return checkedKindClasses(this.kind, this.checked);
    },
    listeners() {
      return { ...this.controlListeners(CHECK_EVENTS), change: this.onChange };
    },
  },
  watch: {
    group(group) {
      this.choice = choiceHolder(this.app ?? globalThis.app, group, this);
    },
    // The checked button keeps its group's choice when the text it stands
    // for changes.
    modelValue(value, previous) {
      const { holder, key } = this.choice;
      if (holder[key] === previous) {
        holder[key] = value;
      }
    },
  },
  methods: {
    onChange(event) {
      if (event.target.checked) {
        const { holder, key } = this.choice;
        holder[key] = this.modelValue;
      }
      this.callHandler("change", event);
    },
  },
  template: `
    <div class="form-check kov-radio-input" v-bind="controlAttrs" v-bind:tabindex="undefined">
      <input class="form-check-input" type="radio" v-bind:id="inputId" v-bind:class="kindClasses"
             v-bind:name="group || undefined" v-bind:value="modelValue" v-bind:checked="checked"
             v-bind:tabindex="tabIndex" v-bind:disabled="disabled" v-on="listeners">
      <label class="form-check-label" v-bind:for="inputId">{{ text }}</label>
    </div>`,
};
