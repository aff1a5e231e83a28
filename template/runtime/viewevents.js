// The DOM events of a view or dialog element, delivered to the handler methods
// that the compiler writes into every view and dialog object
// (clickHandler, ..., swipeLeftHandler).
import { listenForSwipes } from "./swipe.js";

const VIEW_EVENTS = ["click", "dblclick", "mouseup", "mousedown", "mousemove", "mouseenter", "mouseleave", "contextmenu"];

// A kept-alive view keeps its element between visits; listeners are added to
// each element once, however often the view is shown.
const boundElements = new WeakSet();

function viewElement(view) {
  return view.$el instanceof Element ? view.$el : document.getElementById(view.name);
}

function callHandler(view, name, event) {
  const handler = view[name];
  if (typeof handler === "function") {
    handler.call(view, event);
  }
}

export function setViewEvents(view) {
  const element = view ? viewElement(view) : null;
  if (!element || boundElements.has(element)) {
    return;
  }
  boundElements.add(element);
  for (const type of VIEW_EVENTS) {
    element.addEventListener(type, (event) => callHandler(view, `${type}Handler`, event));
  }
  listenForSwipes(element, (direction, event) =>
    callHandler(view, direction === "right" ? "swipeRightHandler" : "swipeLeftHandler", event),
  );
}
