// <kov-dropdown v-bind="<control>">: a dropdown button (role 3002). A
// Bootstrap button of the control's kind and size, optionally pill-shaped,
// with an icon and a badge on either side of its text, that opens the list of
// its `items`: entries {class, text, actived, disabled} whose class is one of
// app.dropdownItem.item, .header and .divider. `direction` opens the list up
// or to the side ("dropup", "dropend", "dropstart"), `rightAligned` aligns it
// with the button's end, `splitted` gives the list a toggle of its own beside
// the button, `autoClose` says which clicks close it ("true", "inside",
// "outside", "false"). A click on an item runs itemClickHandler(event, item,
// index). The button runs blurHandler, focusHandler and the mouse set.
import { FOCUS_EVENTS, MOUSE_EVENTS } from "../controlbase.js";
import { app } from "../facade.js";
import { KovButtonFace, buttonFaceTemplate } from "./buttonface.js";
import { kindClass, sizeClass } from "./classes.js";
import { clickItem, isEntry, listOf } from "./listvalues.js";

// The item classes that the generated list methods name as
// app.dropdownItem.*, the words the designer's items editor writes. Set on
// the app before its root exists, which takes them over (unless the app's own
// data has a member of that name).
export const DROPDOWN_ITEM = Object.freeze({ item: "item", header: "header", divider: "divider" });
app.dropdownItem = DROPDOWN_ITEM;

export default {
  name: "KovDropdown",
  mixins: [KovButtonFace],
  controlEvents: [...FOCUS_EVENTS, ...MOUSE_EVENTS],
  props: {
    items: { type: [Array, String], default: () => [] },
    direction: { type: String, default: "" },
    autoClose: { type: String, default: "true" },
    splitted: { type: Boolean, default: false },
    rightAligned: { type: Boolean, default: false },
  },
  computed: {
    entries() {
      return listOf(this.items).filter(isEntry);
    },
    // The tab index belongs to the button, not to the group around it.
    groupAttrs() {
      return { ...this.controlAttrs, tabindex: undefined };
    },
    groupClasses() {
      return this.direction && this.direction !== "dropdown" ? this.direction : "";
    },
    buttonClasses() {
      return [
        kindClass("btn", this.kind),
        sizeClass("btn", this.size),
        { "rounded-pill": this.pilled },
      ];
    },
    divider() {
      return DROPDOWN_ITEM.divider;
    },
    header() {
      return DROPDOWN_ITEM.header;
    },
  },
  methods: {
    itemClick(event, item, index) {
      clickItem(this, event, item, index);
    },
  },
  template: `
    <div class="btn-group kov-dropdown" v-bind="groupAttrs" v-bind:class="groupClasses">
      <button type="button" class="btn" v-bind:class="[buttonClasses, { 'dropdown-toggle': !splitted }]"
              v-bind:tabindex="tabIndex" v-bind:disabled="disabled"
              v-bind:data-bs-toggle="splitted ? undefined : 'dropdown'"
              v-bind:data-bs-auto-close="splitted ? undefined : autoClose"
              v-bind:aria-expanded="splitted ? undefined : 'false'" v-on="listeners">
${buttonFaceTemplate("kov-dropdown-text")}
      </button>
      <button v-if="splitted" type="button" class="btn dropdown-toggle dropdown-toggle-split" v-bind:class="buttonClasses"
              v-bind:disabled="disabled" data-bs-toggle="dropdown" v-bind:data-bs-auto-close="autoClose"
              aria-expanded="false">
        <span class="visually-hidden">Toggle Dropdown</span>
      </button>
      <ul class="dropdown-menu" v-bind:class="{ 'dropdown-menu-end': rightAligned }">
        <li v-for="(entry, index) in entries" v-bind:key="index">
          <hr v-if="entry.class === divider" class="dropdown-divider">
          <h6 v-else-if="entry.class === header" class="dropdown-header">{{ entry.text }}</h6>
          <a v-else class="dropdown-item" v-bind:class="{ active: entry.actived === true, disabled: entry.disabled === true }"
             href="#" v-bind:aria-disabled="entry.disabled === true ? 'true' : undefined"
             v-on:click="itemClick($event, entry, index)">{{ entry.text }}</a>
        </li>
      </ul>
    </div>`,
};
