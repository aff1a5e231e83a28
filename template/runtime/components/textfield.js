// What the text inputs and the text area share: their events and the
// Bootstrap classes of their size and shape.
import { FOCUS_EVENTS, MOUSE_EVENTS } from "../controlbase.js";

// The DOM events whose handlers the text controls run; the input event
// comes first, so that inputHandler sees the value just typed.
export const TEXT_EVENTS = ["input", "change", "cut", "copy", "paste", ...FOCUS_EVENTS, "keyup", "keydown", ...MOUSE_EVENTS];

const SIZES = { sm: "form-control-sm", lg: "form-control-lg" };

export function textInputClasses(control, extra = "") {
  return [SIZES[control.size] ?? "", extra, { "rounded-pill": control.pilled }];
}
