// What the text inputs and the text area share: their events.
import { FOCUS_EVENTS, MOUSE_EVENTS } from "../controlbase.js";

// The DOM events whose handlers the text controls run; the input event
// comes first, so that inputHandler sees the value just typed.
export const TEXT_EVENTS = ["input", "change", "cut", "copy", "paste", ...FOCUS_EVENTS, "keyup", "keydown", ...MOUSE_EVENTS];
