// <kov-table v-bind="<control>">...</kov-table>: a table (role 1006). A
// Bootstrap table inside a box that scrolls, with the look of its switches
// (striped, bordered, borderless, hover, small, responsive with its break,
// the kinds of the table and of its header, a header that stays on top). The
// compiler writes its two rows into the slots: `header` (the header row) and
// `records` (the record row, repeated over the object's `data`, whose clicks
// run rowClickHandler and rowDblClickHandler). Runs the mouse set.
import { KovControl, MOUSE_EVENTS } from "../controlbase.js";
import { kindClass } from "./classes.js";

export default {
  name: "KovTable",
  mixins: [KovControl],
  controlEvents: MOUSE_EVENTS,
  props: {
    striped: { type: Boolean, default: true },
    bordered: { type: Boolean, default: true },
    borderless: { type: Boolean, default: false },
    hover: { type: Boolean, default: true },
    small: { type: Boolean, default: false },
    responsive: { type: Boolean, default: true },
    responsiveBreak: { type: String, default: "" },
    tableStyle: { type: String, default: "" },
    headerStyle: { type: String, default: "" },
    headerSticked: { type: Boolean, default: false },
  },
  computed: {
    boxClasses() {
      if (!this.responsive) {
        return "";
      }
      return this.responsiveBreak ? `table-responsive-${this.responsiveBreak}` : "table-responsive";
    },
    tableClasses() {
      return [
        {
          "table-striped": this.striped,
          "table-bordered": this.bordered,
          "table-borderless": this.borderless,
          "table-hover": this.hover,
          "table-sm": this.small,
        },
        kindClass("table", this.tableStyle),
      ];
    },
    headerClasses() {
      return [kindClass("table", this.headerStyle), { "sticky-top": this.headerSticked }];
    },
  },
  template: `
    <div class="kov-table overflow-auto" v-bind="controlAttrs" v-bind:class="boxClasses" v-on="listeners">
      <table class="table mb-0" v-bind:class="tableClasses">
        <thead v-bind:class="headerClasses"><slot name="header"></slot></thead>
        <tbody><slot name="records"></slot></tbody>
      </table>
    </div>`,
};
