// <kov-label v-bind="<control>">: a label (role 1010). Its text, line breaks
// kept, between an optional icon on either side; `input` names what it
// labels: a control of its own view, dialog or frame by the control's name,
// else an element of the page by its id (a field of an Html control). Runs
// the mouse set.
import { KovControl, MOUSE_EVENTS } from "../controlbase.js";

// What a label can label.
const LABELABLE = "input:not([type=hidden]), select, textarea, button, meter, output, progress";

export default {
  name: "KovLabel",
  mixins: [KovControl],
  controlEvents: MOUSE_EVENTS,
  props: {
    input: { type: String, default: "" },
    text: { type: String, default: "" },
    leftIcon: { type: String, default: "" },
    rightIcon: { type: String, default: "" },
  },
  data() {
    return { labelFor: undefined };
  },
  computed: {
    listeners() {
      return { ...this.controlListeners(MOUSE_EVENTS), click: this.onClick };
    },
  },
  watch: {
    input() {
      this.$nextTick(this.pointAtTarget);
    },
  },
  mounted() {
    // Once the controls after it in its document are shown too.
    this.$nextTick(this.pointAtTarget);
  },
  activated() {
    this.pointAtTarget();
  },
  methods: {
    // The element the label stands for when `input` names a control of its
    // own document: that control's input (its own element, or the one
    // inside it); null when it has none. Undefined when `input` names no
    // control there.
    targetElement() {
      const control = this.siblingControl(this.input);
      if (!control) {
        return undefined;
      }
      const element = control.$el;
      if (!(element instanceof Element)) {
        return null;
      }
      return element.matches(LABELABLE) ? element : element.querySelector(LABELABLE);
    },
    // The element's id, where the page finds that element by it (not
    // another document's control of the same name first).
    pointAtTarget() {
      const target = this.targetElement();
      if (target === undefined) {
        this.labelFor = this.input || undefined;
      } else {
        this.labelFor = target?.id && document.getElementById(target.id) === target ? target.id : undefined;
      }
    },
    // The browser activates what `for` finds in the page; when that is not
    // the control of this document (two documents shown hold a control of
    // that name, or its input has no id), the label activates it itself.
    onClick(event) {
      this.callHandler("click", event);
      const target = this.targetElement();
      if (target && !event.defaultPrevented && this.$el.control !== target) {
        event.preventDefault();
        target.focus();
        target.click();
      }
    },
  },
  template: `
    <label class="kov-label" v-bind="controlAttrs" v-bind:for="labelFor" v-on="listeners">
      <i v-if="leftIcon" v-bind:class="leftIcon" aria-hidden="true"></i>
      <span class="kov-label-text">{{ text }}</span>
      <i v-if="rightIcon" v-bind:class="rightIcon" aria-hidden="true"></i>
    </label>`,
};
