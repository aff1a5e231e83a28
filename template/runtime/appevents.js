// The app events that come from the page and the router; the device events
// are in deviceevents.js.
import { state } from "./appstate.js";
import { fireAppEvent } from "./fireappevent.js";
import { listenForSwipes } from "./swipe.js";
import { wireDeviceEvents } from "./deviceevents.js";

const DOCUMENT_EVENTS = {
  click: "Click",
  dblclick: "DblClick",
  contextmenu: "ContextMenu",
  keyup: "KeyUp",
  keydown: "KeyDown",
  mouseup: "MouseUp",
  mousedown: "MouseDown",
  mousemove: "MouseMove",
};

const WINDOW_EVENTS = {
  resize: "Resize",
  message: "Message",
};

// Runs the callback with the DOMContentLoaded event, at once (on the next
// microtask) when the page has already got past it.
export function whenDomReady(callback) {
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", callback, { once: true });
  } else {
    queueMicrotask(() => callback(new Event("DOMContentLoaded")));
  }
}

// Listens for every app event that comes from the page, the router or the
// device. Called once, by the root instance's created hook.
export function wireAppEvents() {
  for (const [type, name] of Object.entries(DOCUMENT_EVENTS)) {
    document.addEventListener(type, (event) => fireAppEvent(name, event));
  }
  for (const [type, name] of Object.entries(WINDOW_EVENTS)) {
    window.addEventListener(type, (event) => fireAppEvent(name, event));
  }
  listenForSwipes(document, (direction, event) =>
    fireAppEvent(direction === "right" ? "SwipeRight" : "SwipeLeft", event),
  );

  if (screen.orientation && typeof screen.orientation.addEventListener === "function") {
    screen.orientation.addEventListener("change", (event) => fireAppEvent("OrientationChange", event));
  } else {
    window.addEventListener("orientationchange", (event) => fireAppEvent("OrientationChange", event));
  }

  const darkScheme = window.matchMedia?.("(prefers-color-scheme: dark)");
  darkScheme?.addEventListener?.("change", (event) => fireAppEvent("ColorSchemeChange", event));

  state.router?.afterEach((to, from, failure) => {
    if (!failure) {
      fireAppEvent("ViewChange", to, from);
    }
  });

  wireDeviceEvents();
}
