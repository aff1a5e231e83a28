// <kov-navbar v-bind="<control>">: a navigation bar (role 1011). A Bootstrap
// navbar in the colours of its `background` kind and `navbarStyle` (dark or
// light text), expanded from the `size` break on and folded behind its toggle
// button below it, with its brand (text and picture) and its `items`: top
// items ({text, class, icon, items}) and, under a top item that has them,
// sub-items ({text, class, icon, actived, disabled}) in a dropdown. `color`
// colours its texts; `position` fixes it to the top or the bottom of the
// window or makes it stick to the top. A click on an item runs
// itemClickHandler(event, item, index, subindex) (subindex -1 for a top
// item), on the brand brandClickHandler, on the toggle button
// toggleClickHandler. Runs the mouse set.
import { KovControl, MOUSE_EVENTS, ownId } from "../controlbase.js";
import { kindClass } from "./classes.js";
import { clickItem, isEntry, listOf, runHandler } from "./listvalues.js";

// The designed box places the bar; a position takes it out of that place.
const POSITIONS = {
  "fixed-top": { position: "fixed", top: "0", bottom: "auto", left: "0", right: "0", width: "auto", zIndex: "1030" },
  "fixed-bottom": { position: "fixed", top: "auto", bottom: "0", left: "0", right: "0", width: "auto", zIndex: "1030" },
  "sticky-top": { position: "sticky", top: "0", zIndex: "1020" },
};

export default {
  name: "KovNavbar",
  mixins: [KovControl],
  controlEvents: MOUSE_EVENTS,
  props: {
    size: { type: String, default: "lg" },
    position: { type: String, default: "" },
    navbarStyle: { type: String, default: "dark" },
    background: { type: String, default: "danger" },
    brandText: { type: String, default: "Navbar" },
    brandImageUrl: { type: String, default: "" },
    color: { type: String, default: "" },
    items: { type: [Array, String], default: () => [] },
  },
  computed: {
    topItems() {
      return listOf(this.items).filter(isEntry);
    },
    collapseId() {
      return ownId(this, "collapse");
    },
    navClasses() {
      return [
        this.size ? `navbar-expand-${this.size}` : "navbar-expand",
        kindClass("bg", this.background),
        this.navbarStyle ? `navbar-${this.navbarStyle}` : "",
      ];
    },
    navStyle() {
      const style = { ...(POSITIONS[this.position] ?? {}) };
      if (this.color) {
        for (const name of ["color", "hover-color", "active-color", "brand-color", "brand-hover-color"]) {
          style[`--bs-navbar-${name}`] = this.color;
        }
      }
      return style;
    },
  },
  methods: {
    subItems(item) {
      return listOf(item.items).filter(isEntry);
    },
    itemClasses(item) {
      return [item.class ?? "", { active: item.actived === true, disabled: item.disabled === true }];
    },
    itemClick(event, item, index, subindex) {
      clickItem(this, event, item, index, subindex);
    },
    brandClick(event) {
      runHandler(this, "brandClickHandler", event);
    },
    toggleClick(event) {
      runHandler(this, "toggleClickHandler", event);
    },
  },
  template: `
    <nav class="navbar kov-navbar" v-bind="controlAttrs" v-bind:class="navClasses" v-bind:style="navStyle"
         v-bind:data-bs-theme="navbarStyle || undefined" v-on="listeners">
      <div class="container-fluid">
        <a v-if="brandText || brandImageUrl" class="navbar-brand" href="#"
           v-on:click="brandClick">
          <img v-if="brandImageUrl" class="kov-navbar-brand-image d-inline-block align-text-top me-2"
               v-bind:src="brandImageUrl" alt="" height="24">{{ brandText }}
        </a>
        <button class="navbar-toggler" type="button" data-bs-toggle="collapse" v-bind:data-bs-target="'#' + collapseId"
                v-bind:aria-controls="collapseId" aria-expanded="false" aria-label="Toggle navigation"
                v-on:click="toggleClick">
          <span class="navbar-toggler-icon"></span>
        </button>
        <div class="collapse navbar-collapse" v-bind:id="collapseId">
          <ul class="navbar-nav">
            <template v-for="(item, index) in topItems" v-bind:key="index">
              <li v-if="subItems(item).length" class="nav-item dropdown">
                <a class="nav-link dropdown-toggle" v-bind:class="itemClasses(item)" href="#" role="button"
                   data-bs-toggle="dropdown" aria-expanded="false">
                  <i v-if="item.icon" v-bind:class="item.icon" aria-hidden="true"></i> {{ item.text }}
                </a>
                <ul class="dropdown-menu">
                  <li v-for="(sub, subindex) in subItems(item)" v-bind:key="subindex">
                    <a class="dropdown-item" v-bind:class="itemClasses(sub)" href="#"
                       v-on:click="itemClick($event, sub, index, subindex)">
                      <i v-if="sub.icon" v-bind:class="sub.icon" aria-hidden="true"></i> {{ sub.text }}
                    </a>
                  </li>
                </ul>
              </li>
              <li v-else class="nav-item">
                <a class="nav-link" v-bind:class="itemClasses(item)" href="#" v-on:click="itemClick($event, item, index, -1)">
                  <i v-if="item.icon" v-bind:class="item.icon" aria-hidden="true"></i> {{ item.text }}
                </a>
              </li>
            </template>
          </ul>
        </div>
      </div>
    </nav>`,
};
