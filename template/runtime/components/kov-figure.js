// <kov-figure v-bind="<control>">: a figure (role 1008), an image with its
// caption under it. The picture (`url`) takes the height that the caption
// leaves in the control's box, after its image fit; `description` is the
// text that stands for it. Runs loadHandler and errorHandler for the
// picture and, unless disabled, the mouse set.
import { KovControl, MOUSE_EVENTS } from "../controlbase.js";
import { fitClass } from "./classes.js";

export default {
  name: "KovFigure",
  mixins: [KovControl],
  props: {
    url: { type: String, default: "" },
    caption: { type: String, default: "" },
    description: { type: String, default: "" },
    imageFit: { type: String, default: "cover" },
  },
  computed: {
    listeners() {
      return this.controlListeners(this.disabled ? [] : MOUSE_EVENTS);
    },
    fit() {
      return fitClass(this.imageFit);
    },
  },
  template: `
    <figure class="figure kov-figure d-flex flex-column m-0" v-bind="controlAttrs" v-bind:class="{ disabled }"
            v-bind:aria-disabled="disabled ? 'true' : undefined" v-on="listeners">
      <img class="figure-img w-100 flex-grow-1" v-bind:class="fit" style="min-height: 0" v-bind:src="url || undefined"
           v-bind:alt="description" v-on:load="callHandler('load', $event)" v-on:error="callHandler('error', $event)">
      <figcaption v-if="caption" class="figure-caption">{{ caption }}</figcaption>
    </figure>`,
};
