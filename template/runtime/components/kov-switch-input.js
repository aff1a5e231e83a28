// <kov-switch-input v-model="<control>.value" v-bind="<control>">: a switch
// (role 5006): the checkbox drawn as a toggle, with the same members, value
// and events.
import { KovBooleanCheck, booleanCheckTemplate } from "./kov-checkbox-input.js";

export default {
  name: "KovSwitchInput",
  mixins: [KovBooleanCheck],
  template: booleanCheckTemplate("form-switch kov-switch-input", 'role="switch"'),
};
