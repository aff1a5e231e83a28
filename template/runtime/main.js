// Entry of the app run-time (bundled as builder.min.js and
// builder.debug.min.js). index.html loads it after the vendor libraries and
// before the app's own scripts; it declares the globals that generated code
// and app code use:
//   app           the app (see facade.js)
//   KovApp        createApp(), called once by app.js; languageValue(),
//                 which applangs.js (and app.js) call for a value that may
//                 fail when it is evaluated; controlElement(), through which
//                 a control's generated methods and handlers reach its
//                 element; showDialog() and hideDialog(), which a dialog's
//                 show() and hide() run
//   KovComponents the element components (see components/index.js)
//   KovControl    the mixin of control components, for plug-in components too
import { app } from "./facade.js";
import { createApp } from "./rootapp.js";
import { KovComponents } from "./components/index.js";
import { KovControl, controlElement } from "./controlbase.js";
import { hideDialog, showDialog } from "./dialogs.js";
import { installErrorListeners } from "./errors.js";
import { languageValue } from "./languages.js";
import { state } from "./appstate.js";

function defineGlobal(name, value) {
  // Fixed, so that an app script assigning to one of these names cannot cut
  // generated code off from the run-time.
  Object.defineProperty(globalThis, name, { value, enumerable: true, writable: false, configurable: false });
}

installErrorListeners();

defineGlobal("app", app);
defineGlobal(
  "KovApp",
  Object.freeze({
    createApp,
    get mounted() {
      return state.mounted;
    },
    languageValue,
    controlElement,
    showDialog,
    hideDialog,
  }),
);
defineGlobal("KovComponents", KovComponents);
defineGlobal("KovControl", KovControl);
