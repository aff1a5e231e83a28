// <kov-iframe v-bind="<control>">: an inline frame (role 1005) showing the
// page at `source`. Runs loadHandler each time a page has loaded in it.
import { KovControl } from "../controlbase.js";

export default {
  name: "KovIframe",
  mixins: [KovControl],
  props: {
    source: { type: String, default: "" },
  },
  computed: {
    listeners() {
      return this.controlListeners(["load"]);
    },
  },
  template: `<iframe class="kov-iframe" v-bind="controlAttrs" v-bind:src="source || undefined" v-on="listeners"></iframe>`,
};
