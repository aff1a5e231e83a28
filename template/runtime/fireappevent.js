import { state } from "./appstate.js";

// Runs the app event `name`: the method `_appEventOn<Name>` that app.js
// declares, whose body the compiler fills with the app's code for it. Nothing
// happens before the root instance exists or when app.js lacks the method.
export function fireAppEvent(name, ...args) {
  const method = state.root?.[`_appEventOn${name}`];
  if (typeof method === "function") {
    return method(...args);
  }
  return undefined;
}
