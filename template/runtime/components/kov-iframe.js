// <kov-iframe v-bind="<control>">: an inline frame (role 1005) showing the
// page at `source`. Runs loadHandler each time a page has loaded in it.
import { KovControl } from "../controlbase.js";

export default {
  name: "KovIframe",
  mixins: [KovControl],
  controlEvents: ["load"],
  props: {
    source: { type: String, default: "" },
  },
  template: `<iframe class="kov-iframe" v-bind="controlAttrs" v-bind:src="source || undefined" v-on="listeners"></iframe>`,
};
