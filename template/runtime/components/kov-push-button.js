// <kov-push-button v-bind="<control>">: a push button (role 3001). A
// Bootstrap button of the control's kind and size, optionally outlined,
// pill-shaped or pressed, with an icon and a badge on either side of its
// text. Runs blurHandler, focusHandler and the mouse set.
import { FOCUS_EVENTS, MOUSE_EVENTS } from "../controlbase.js";
import { KovButtonFace, buttonFaceTemplate } from "./buttonface.js";
import { sizeClass } from "./classes.js";

export default {
  name: "KovPushButton",
  mixins: [KovButtonFace],
  controlEvents: [...FOCUS_EVENTS, ...MOUSE_EVENTS],
  props: {
    outline: { type: Boolean, default: false },
    active: { type: Boolean, default: false },
  },
  computed: {
    buttonClasses() {
      return [
        this.kind ? `btn-${this.outline ? "outline-" : ""}${this.kind}` : "",
        sizeClass("btn", this.size),
        { "rounded-pill": this.pilled, active: this.active },
      ];
    },
  },
  template: `
    <button type="button" class="btn kov-push-button" v-bind="controlAttrs" v-bind:class="buttonClasses"
            v-bind:disabled="disabled" v-bind:aria-pressed="active ? 'true' : undefined" v-on="listeners">
${buttonFaceTemplate("kov-push-button-text")}
    </button>`,
};
