// <kov-sidebar v-bind="app.sidebar">: the app's side menu, which every view
// template holds. A Bootstrap offcanvas panel with an optional header (image
// and text) and a two-level list of items; app.showSidebar(),
// app.hideSidebar() and app.toggleSidebar() open and close the one of the
// current view. A click on an item stores its position in app.sidebar.item
// ({index, subindex}, subindex -1 for a top-level item) and then runs the
// SidebarItemClick event; a click on the header runs SidebarHeaderClick.
import { bootstrap } from "../vendor.js";
import { kindClass } from "./classes.js";

function offcanvasOf(element) {
  return element instanceof Element ? bootstrap.Offcanvas.getInstance(element) : null;
}

export default {
  name: "KovSidebar",
  inheritAttrs: false,
  props: {
    item: { type: Object, default: () => ({ index: -1, subindex: -1 }) },
    header: { type: String, default: "" },
    direction: { type: String, default: "left" },
    headerKind: { type: String, default: "none" },
    headerAlign: { type: String, default: "left" },
    imageUrl: { type: String, default: "" },
    items: { type: Array, default: () => [] },
    itemClickHandler: { type: Function, default: null },
    headerClickHandler: { type: Function, default: null },
  },
  computed: {
    hasContent() {
      return Boolean(this.header || this.imageUrl || this.items.length);
    },
    placementClass() {
      return this.direction === "right" ? "offcanvas-end" : "offcanvas-start";
    },
    headerClass() {
      return kindClass("text-bg", this.headerKind);
    },
    alignClass() {
      const justify = { right: "justify-content-end", center: "justify-content-center" };
      return justify[this.headerAlign] ?? "justify-content-start";
    },
  },
  methods: {
    entryClass(entry) {
      return [
        kindClass("list-group-item", entry.kind),
        entry.class || "",
        { active: Boolean(entry.actived) },
      ];
    },
    clickItem(event, index, subindex) {
      this.item.index = index;
      this.item.subindex = subindex;
      if (this.itemClickHandler) {
        this.itemClickHandler(event);
      }
      offcanvasOf(this.$el)?.hide();
    },
    clickHeader(event) {
      if (event.target.closest(".btn-close")) {
        return;
      }
      if (this.headerClickHandler) {
        this.headerClickHandler(event);
      }
    },
  },
  // A view that is left keeps its sidebar; an open one must not stay open
  // (with its backdrop over the next view).
  deactivated() {
    offcanvasOf(this.$el)?.hide();
  },
  beforeUnmount() {
    offcanvasOf(this.$el)?.dispose();
  },
  template: `
    <div v-if="hasContent" class="kov-sidebar offcanvas" v-bind:class="placementClass" tabindex="-1">
      <div v-if="header || imageUrl" class="offcanvas-header" v-bind:class="headerClass" v-on:click="clickHeader">
        <div class="d-flex align-items-center flex-grow-1" v-bind:class="alignClass">
          <img v-if="imageUrl" class="kov-sidebar-image" v-bind:src="imageUrl" alt="">
          <h5 v-if="header" class="offcanvas-title mb-0">{{ header }}</h5>
        </div>
        <button type="button" class="btn-close" data-bs-dismiss="offcanvas" aria-label="Close"></button>
      </div>
      <div class="offcanvas-body p-0">
        <div class="list-group list-group-flush">
          <template v-for="(entry, index) in items" v-bind:key="index">
            <button type="button" class="list-group-item list-group-item-action"
                    v-bind:class="entryClass(entry)" v-bind:disabled="entry.disabled"
                    v-on:click="clickItem($event, index, -1)">
              <i v-if="entry.icon" class="me-2" v-bind:class="entry.icon"></i>{{ entry.text }}
            </button>
            <button v-for="(sub, subindex) in entry.items || []" v-bind:key="index + '.' + subindex"
                    type="button" class="list-group-item list-group-item-action ps-5"
                    v-bind:class="entryClass(sub)" v-bind:disabled="sub.disabled"
                    v-on:click="clickItem($event, index, subindex)">
              <i v-if="sub.icon" class="me-2" v-bind:class="sub.icon"></i>{{ sub.text }}
            </button>
          </template>
        </div>
      </div>
    </div>`,
};
