// <kov-radio-input v-model="<control>.value" v-bind="<control>">: a radio
// button (role 5008). Its `value` is the text it stands for; the choice of
// its group lives on the app, as the app member named after the group:
// app.<group> holds the value of the checked button of the group (null while
// none is), and setting it checks the button of that value. Runs
// changeHandler (after app.<group> has changed), blur and focus and the
// mouse set.
//
// One button of a group is checked, the one clicked: several buttons may
// stand for one value (two the designer made alike, or one button of a
// frame shown twice), and the browser would keep whichever of them it was
// told last. The group remembers the button clicked; a value the app sets
// checks the button clicked last if it stands for that value, else the
// first of that value in the page.
import { KovControl, ownId, precedes } from "../controlbase.js";
import { Vue } from "../vendor.js";
import { CHECK_EVENTS, checkedKindClasses, inputId } from "./checkfield.js";

// Holder of choices -> key -> the group's buttons shown now and the one
// clicked last (reactive, so that every button sees a click on another).
const groups = new WeakMap();

function groupOf({ holder, key }) {
  let keys = groups.get(holder);
  if (!keys) {
    keys = new Map();
    groups.set(holder, keys);
  }
  let group = keys.get(key);
  if (!group) {
    group = Vue.reactive({ buttons: [], clicked: null });
    keys.set(key, group);
  }
  return group;
}

// Whether button a comes before button b: one in the page before one of a
// view kept out of it, else in the page's order.
function comesFirst(a, b) {
  if (a.$el.isConnected !== b.$el.isConnected) {
    return a.$el.isConnected;
  }
  return precedes(a.$el, b.$el);
}

// The button of the group checked for the value the group holds: the one
// clicked last when it stands for that value, else the first button of it
// in the page; null when no button stands for it.
function checkedButton(choice) {
  const { holder, key } = choice;
  const value = holder[key];
  const group = groupOf(choice);
  if (group.clicked && group.buttons.includes(group.clicked) && group.clicked.modelValue === value) {
    return group.clicked;
  }
  let first = null;
  for (const button of group.buttons) {
    if (button.modelValue === value && button.$el instanceof Element && (!first || comesFirst(button, first))) {
      first = button;
    }
  }
  return first;
}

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
    return { choice: choiceHolder(this.app ?? globalThis.app, this.group, this), shown: false };
  },
  computed: {
    checked() {
      const { holder, key } = this.choice;
      return this.shown && holder[key] === this.modelValue && checkedButton(this.choice) === this;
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
      this.leaveGroup();
      this.choice = choiceHolder(this.app ?? globalThis.app, group, this);
      this.joinGroup();
    },
    // The checked button keeps its group's choice when the text it stands
    // for changes. Run before the page is brought up to date: the input
    // still says whether this button was the checked one.
    modelValue(value, previous) {
      const { holder, key } = this.choice;
      if (holder[key] === previous && this.$refs.input?.checked) {
        groupOf(this.choice).clicked = this;
        holder[key] = value;
      }
    },
  },
  mounted() {
    this.joinGroup();
    this.shown = true;
  },
  beforeUnmount() {
    this.shown = false;
    this.leaveGroup();
  },
  methods: {
    joinGroup() {
      groupOf(this.choice).buttons.push(this);
    },
    leaveGroup() {
      const group = groupOf(this.choice);
      const index = group.buttons.indexOf(this);
      if (index >= 0) {
        group.buttons.splice(index, 1);
      }
      if (group.clicked === this) {
        group.clicked = null;
      }
    },
    onChange(event) {
      if (event.target.checked) {
        const { holder, key } = this.choice;
        groupOf(this.choice).clicked = this;
        holder[key] = this.modelValue;
      }
      this.callHandler("change", event);
    },
  },
  template: `
    <div class="form-check kov-radio-input" v-bind="controlAttrs" v-bind:tabindex="undefined">
      <input ref="input" class="form-check-input" type="radio" v-bind:id="inputId" v-bind:class="kindClasses"
             v-bind:name="group || undefined" v-bind:value="modelValue" v-bind:checked="checked"
             v-bind:tabindex="tabIndex" v-bind:disabled="disabled" v-on="listeners">
      <label class="form-check-label" v-bind:for="inputId">{{ text }}</label>
    </div>`,
};
