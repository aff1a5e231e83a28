// <kov-image-push v-bind="<control>">: an image button (role 3003). A
// Bootstrap button of the control's kind showing its picture, scaled to fit.
// Runs blurHandler, focusHandler and the mouse set.
import { FOCUS_EVENTS, KovControl, MOUSE_EVENTS } from "../controlbase.js";

export default {
  name: "KovImagePush",
  mixins: [KovControl],
  controlEvents: [...FOCUS_EVENTS, ...MOUSE_EVENTS],
  props: {
    image: { type: String, default: "" },
    kind: { type: String, default: "light" },
  },
  template: `
    <button type="button" class="btn kov-image-push" v-bind="controlAttrs" v-bind:class="kind ? 'btn-' + kind : ''"
            v-bind:disabled="disabled" v-on="listeners">
      <img v-if="image" v-bind:src="image" v-bind:alt="title" draggable="false">
    </button>`,
};
