// <kov-image v-bind="<control>">: an image (role 1007). Its picture (`url`)
// fills the control's box after its image fit; `description` is the text
// that stands for it. Runs loadHandler, errorHandler and, unless disabled,
// the mouse set.
import { KovControl, MOUSE_EVENTS } from "../controlbase.js";
import { fitClass } from "./classes.js";

const LOAD_EVENTS = ["load", "error"];

export default {
  name: "KovImage",
  mixins: [KovControl],
  props: {
    url: { type: String, default: "" },
    description: { type: String, default: "" },
    imageFit: { type: String, default: "cover" },
  },
  computed: {
    listeners() {
      return this.controlListeners(this.disabled ? LOAD_EVENTS : [...LOAD_EVENTS, ...MOUSE_EVENTS]);
    },
    imageClasses() {
      return [fitClass(this.imageFit), { disabled: this.disabled }];
    },
  },
  template: `
    <img class="kov-image" v-bind="controlAttrs" v-bind:class="imageClasses" v-bind:src="url || undefined"
         v-bind:alt="description" v-bind:aria-disabled="disabled ? 'true' : undefined" v-on="listeners">`,
};
