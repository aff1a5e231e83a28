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

import { Vue } from "./vendor.js";

// The events of the mouse set, which every visual control offers, and the
// focus events of the controls that take the keyboard focus.
export const MOUSE_EVENTS = ["click", "dblclick", "mouseup", "mousedown", "mousemove", "mouseenter", "mouseleave", "contextmenu"];
export const FOCUS_EVENTS = ["blur", "focus"];

// Members of a view's data that hold something other than controls.
const NOT_CONTROLS = new Set(["app"]);

// Component instance -> where its script object lives, found once.
const foundPlaces = new WeakMap();

function keepPlace(component, place) {
  foundPlaces.set(component, place);
  return place;
}

// Script object (raw) -> the component instances that show it now: one, or
// one per frame control showing its frame.
const shownControls = new WeakMap();

// The components whose handlers are running, the innermost last: where the
// action that runs them happens, for a control shown more than once.
const actingControls = [];

function isObject(value) {
  return value !== null && typeof value === "object";
}

// The ids of the elements a control's component makes inside itself, for
// its own pointers (the input of a checkbox for its label, the folding part
// of a navigation bar for its toggle). The control's own id is its name,
// unique only in its view, dialog or frame: a view and a dialog both hold
// checkbox1, and a frame shown twice shows its controls twice, so an id made
// from the name pointed a label at another document's control. These are
// made per component instance instead, "kov-<n>-<part>" with n counting the
// instances of the page: unique in the page, no "$" or other character a
// selector would have to escape, and never the id of a control, a view, a
// dialog or a table row (names are identifiers, a frame control's suffix
// has no hyphen). Part names the element within the component.
const ownSerials = new WeakMap();
let lastSerial = 0;

export function ownId(component, part) {
  let serial = ownSerials.get(component);
  if (serial === undefined) {
    serial = ++lastSerial;
    ownSerials.set(component, serial);
  }
  return `kov-${serial}-${part}`;
}

// The view, dialog or frame an element of the page belongs to: the element
// of the frame control showing it, else of the view or dialog. Element
// itself is not one (a frame control belongs to the view around it).
function documentElementOf(element) {
  return element?.parentElement?.closest(".kov-frame, .app-view, .app-dialog") ?? null;
}

// Whether element first comes before element second in the page.
export function precedes(first, second) {
  return Boolean(first.compareDocumentPosition(second) & Node.DOCUMENT_POSITION_FOLLOWING);
}

// The first of Elements in the page's order.
function firstInPage(elements) {
  return elements.reduce((first, element) => (precedes(element, first) ? element : first));
}

// Where the action now running happens: the element of the control whose
// handler runs, else the target of the DOM event being dispatched (a view's
// own handler, a table row's); null outside of both (a timer, an answer).
function actionElement() {
  const acting = actingControls.at(-1)?.$el;
  if (acting instanceof Element) {
    return acting;
  }
  const target = globalThis.event?.target;
  return target instanceof Element ? target : null;
}

// The element of the control whose script object is Object, the one every
// method and handler of the control acts on: the control's own root
// element, reached through the component showing it and never looked up by
// the control's name (which a view, a dialog and a frame shown on them may
// all bear, and whose frame copies share). A frame shown more than once
// shows the object once per copy: then the copy nearest to where the action
// happens (the same frame copy, else the same view or dialog), else the
// first copy in the page. Null while the object is not shown.
export function controlElement(object) {
  if (!isObject(object)) {
    return null;
  }
  const elements = [];
  for (const shown of shownControls.get(Vue.toRaw(object)) ?? []) {
    if (shown.$el instanceof Element) {
      elements.push(shown.$el);
    }
  }
  if (elements.length <= 1) {
    return elements[0] ?? null;
  }
  const inPage = elements.filter((element) => element.isConnected);
  const candidates = inPage.length ? inPage : elements;
  const place = actionElement();
  if (place) {
    for (let scope = place.closest(".kov-frame, .app-view, .app-dialog"); scope; scope = documentElementOf(scope)) {
      const near = candidates.filter((element) => scope.contains(element));
      if (near.length) {
        return firstInPage(near);
      }
    }
  }
  return firstInPage(candidates);
}

// How many components show Object now (more than one for a frame shown
// several times).
export function shownCount(object) {
  return isObject(object) ? (shownControls.get(Vue.toRaw(object))?.size ?? 0) : 0;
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
  mounted() {
    const object = this.scriptObject();
    if (object) {
      const raw = Vue.toRaw(object);
      if (!shownControls.has(raw)) {
        shownControls.set(raw, new Set());
      }
      shownControls.get(raw).add(this);
    }
  },
  unmounted() {
    const object = this.scriptObject();
    if (object) {
      shownControls.get(Vue.toRaw(object))?.delete(this);
    }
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
    // through it show).
    scriptObject() {
      return this.scriptPlace()?.object ?? null;
    },

    // Where the script object lives: { object, members }, members being the
    // data of its view or dialog, or the frame's data object. Found by the
    // `name` member, unique among the controls a view or dialog reaches
    // (controls of frames carry a random suffix): the nearest enclosing
    // instance whose data holds it, directly or through a frame control's
    // `frameView`. Null when none does.
    scriptPlace() {
      if (foundPlaces.has(this)) {
        return foundPlaces.get(this);
      }
      for (let owner = this.$parent; owner; owner = owner.$parent) {
        for (const [key, member] of Object.entries(owner.$data)) {
          if (NOT_CONTROLS.has(key) || !isObject(member)) {
            continue;
          }
          if (member.name === this.name) {
            return keepPlace(this, { object: member, members: owner.$data });
          }
          if (isObject(member.frameView)) {
            for (const inner of Object.values(member.frameView)) {
              if (isObject(inner) && inner.name === this.name) {
                return keepPlace(this, { object: inner, members: member.frameView });
              }
            }
          }
        }
      }
      return null;
    },

    // The component showing the control named Name of this control's own
    // view, dialog or frame (the one shown beside it, when its frame is
    // shown twice); null when no control there bears that name or none is
    // shown.
    siblingControl(name) {
      const members = this.scriptPlace()?.members;
      const named = members && name && Object.prototype.hasOwnProperty.call(members, name) ? members[name] : null;
      if (!isObject(named) || NOT_CONTROLS.has(name)) {
        return null;
      }
      const here = documentElementOf(this.$el);
      for (const shown of shownControls.get(Vue.toRaw(named)) ?? []) {
        if (documentElementOf(shown.$el) === here) {
          return shown;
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
      return this.runMember(`${eventName}Handler`, event);
    },

    // Runs the script object's handler member `member` with `args`, the
    // script object itself as `this`; what the handler does to its control
    // (or to another control shown in this component's frame copy) acts
    // where this component is.
    runMember(member, ...args) {
      const handler = this.$attrs[member];
      if (typeof handler !== "function") {
        return undefined;
      }
      actingControls.push(this);
      try {
        return handler.call(this.scriptObject() ?? this.$attrs, ...args);
      } finally {
        actingControls.pop();
      }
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
