// KovControl: what every control element component shares. A component lists
// it in `mixins` and adds the props of its own members.
//
// The compiler binds a control's script object to its element with
// v-bind="<object>", which spreads the object's members over the component:
// the common members below arrive as props, the handler methods
// (<event>Handler) and any member the component does not declare as attrs.
// The root element takes `controlAttrs` (id, classes, title, tab index,
// hidden) and its DOM events go to `callHandler`, which runs the object's
// handler with the script object itself as `this`.
//
// A component names the DOM events its element reports in its
// `controlEvents` option; `listeners` (for v-on) runs the object's handler of
// each. A component whose listeners depend on its state defines its own.
//
// Value controls take KovValueControl instead: their tag also carries
// v-model="<object>.value".

// The events of the mouse set, which every visual control offers, and the
// focus events of the controls that take the keyboard focus.
export const MOUSE_EVENTS = ["click", "dblclick", "mouseup", "mousedown", "mousemove", "mouseenter", "mouseleave", "contextmenu"];
export const FOCUS_EVENTS = ["blur", "focus"];

// Members of a view's data that hold something other than controls.
const NOT_CONTROLS = new Set(["app"]);

// Component instance -> its script object, found once.
const foundObjects = new WeakMap();

function isObject(value) {
  return value !== null && typeof value === "object";
}

export const KovControl = {
  inheritAttrs: false,
  props: {
    name: { type: String, default: "" },
    classes: { type: String, default: "" },
    title: { type: String, default: "" },
    tabIndex: { type: [Number, String], default: undefined },
    hidden: { type: Boolean, default: false },
    disabled: { type: Boolean, default: false },
    event: { default: null },
  },
  computed: {
    controlAttrs() {
      return {
        id: this.name || undefined,
        class: this.classes || undefined,
        title: this.title || undefined,
        tabindex: this.tabIndex,
        hidden: this.hidden || undefined,
      };
    },
    listeners() {
      return this.controlListeners(this.$options.controlEvents ?? []);
    },
  },
  methods: {
    // The script object this element was bound to, as the data of the view,
    // dialog or frame that holds it (a reactive object, so changes made
    // through it show). Found by the `name` member, unique in the page
    // (controls of frames carry a random suffix): the nearest enclosing
    // instance whose data holds it, directly or through a frame control's
    // `frameView`.
    scriptObject() {
      if (foundObjects.has(this)) {
        return foundObjects.get(this);
      }
      for (let owner = this.$parent; owner; owner = owner.$parent) {
        for (const [key, member] of Object.entries(owner.$data)) {
          if (NOT_CONTROLS.has(key) || !isObject(member)) {
            continue;
          }
          if (member.name === this.name) {
            foundObjects.set(this, member);
            return member;
          }
          if (isObject(member.frameView)) {
            for (const inner of Object.values(member.frameView)) {
              if (isObject(inner) && inner.name === this.name) {
                foundObjects.set(this, inner);
                return inner;
              }
            }
          }
        }
      }
      return null;
    },

    // The DOM listeners (for v-on) of the named events, each running the
    // script object's <event>Handler.
    controlListeners(eventNames) {
      const listeners = {};
      for (const eventName of eventNames) {
        listeners[eventName] = (event) => this.callHandler(eventName, event);
      }
      return listeners;
    },

    // Runs the script object's <eventName>Handler for a DOM event.
    callHandler(eventName, event) {
      const handler = this.$attrs[`${eventName}Handler`];
      if (typeof handler !== "function") {
        return undefined;
      }
      return handler.call(this.scriptObject() ?? this.$attrs, event);
    },
  },
};

// KovValueControl: a control with a value. The value arrives as `modelValue`
// (each component declares it, with its own type and default); `model` reads
// it and hands a new one back to the object. An element's own v-model on
// `model` keeps the caret and the composition of input methods, and its
// listener runs before the control's handlers, so they see the new value.
export const KovValueControl = {
  mixins: [KovControl],
  emits: ["update:modelValue"],
  computed: {
    model: {
      get() {
        return this.modelValue;
      },
      set(value) {
        this.$emit("update:modelValue", value);
      },
    },
  },
};
