// <kov-push-button v-bind="<control>">: a push button (role 3001). A
// Bootstrap button of the control's kind and size, optionally outlined,
// pill-shaped or pressed, with an icon and a badge on either side of its
// text. Runs blurHandler, focusHandler and the mouse set.
import { FOCUS_EVENTS, KovControl, MOUSE_EVENTS } from "../controlbase.js";

const EVENTS = [...FOCUS_EVENTS, ...MOUSE_EVENTS];
const SIZES = { sm: "btn-sm", lg: "btn-lg" };

export default {
  name: "KovPushButton",
  mixins: [KovControl],
  props: {
    size: { type: String, default: "sm" },
    text: { type: String, default: "" },
    kind: { type: String, default: "primary" },
    outline: { type: Boolean, default: false },
    pilled: { type: Boolean, default: false },
    active: { type: Boolean, default: false },
    leftIcon: { type: String, default: "" },
    rightIcon: { type: String, default: "" },
    leftBadge: { type: String, default: "" },
    leftBadgeKind: { type: String, default: "light" },
    leftBadgePilled: { type: Boolean, default: false },
    rightBadge: { type: String, default: "" },
    rightBadgeKind: { type: String, default: "light" },
    rightBadgePilled: { type: Boolean, default: false },
  },
  computed: {
    buttonClasses() {
      return [
        this.kind ? `btn-${this.outline ? "outline-" : ""}${this.kind}` : "",
        SIZES[this.size] ?? "",
        { "rounded-pill": this.pilled, active: this.active },
      ];
    },
    listeners() {
      return this.controlListeners(EVENTS);
    },
  },
  methods: {
    badgeClasses(kind, pilled) {
      return [kind ? `text-bg-${kind}` : "", { "rounded-pill": pilled }];
    },
  },
  template: `
    <button type="button" class="btn kov-push-button" v-bind="controlAttrs" v-bind:class="buttonClasses"
            v-bind:disabled="disabled" v-bind:aria-pressed="active ? 'true' : undefined" v-on="listeners">
      <span v-if="leftBadge" class="badge" v-bind:class="badgeClasses(leftBadgeKind, leftBadgePilled)">{{ leftBadge }}</span>
      <i v-if="leftIcon" v-bind:class="leftIcon" aria-hidden="true"></i>
      <span v-if="text" class="kov-push-button-text">{{ text }}</span>
      <i v-if="rightIcon" v-bind:class="rightIcon" aria-hidden="true"></i>
      <span v-if="rightBadge" class="badge" v-bind:class="badgeClasses(rightBadgeKind, rightBadgePilled)">{{ rightBadge }}</span>
    </button>`,
};
