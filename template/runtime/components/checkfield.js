// What the switch, the checkbox and the radio button share: a Bootstrap
// form-check box whose root element carries the control's id and classes,
// with the input and its label inside, and their events.
import { FOCUS_EVENTS, MOUSE_EVENTS, ownId } from "../controlbase.js";

// change first: the value has reached the object when changeHandler runs.
export const CHECK_EVENTS = ["change", ...FOCUS_EVENTS, ...MOUSE_EVENTS];

// The kind colours a checked input (Bootstrap colours only the primary one).
export function checkedKindClasses(kind, checked) {
  return checked && kind && kind !== "none" ? [`bg-${kind}`, `border-${kind}`] : [];
}

// The id of the input inside the box, for its label.
export function inputId(control) {
  return ownId(control, "input");
}
