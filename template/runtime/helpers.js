// The lookups that generated code runs at the start of every event handler
// (views, frames, dialogs, the current view). They read only `state`, so they
// answer sensibly before the root instance exists: no views, no dialogs.
import { state } from "./appstate.js";

export function getLoadedViews() {
  return state.root?.views ?? {};
}

export function getLoadedFrames() {
  return state.frames;
}

// Dialogs are the root's children declared in index.html; each is known
// from its created hook on, before its elements are in the page, so that a
// handler run while the dialog mounts finds it.
export function getLoadedDialogs() {
  const dialogs = {};
  for (const name of state.dialogNames) {
    if (state.dialogs[name]) {
      dialogs[name] = state.dialogs[name];
    }
  }
  return dialogs;
}

// The view of the current route, or null while no view has been shown yet.
export function getCurrentView() {
  const name = state.router?.currentRoute.value.name;
  if (typeof name !== "string") {
    return null;
  }
  return getLoadedViews()[name] ?? null;
}

// The topmost dialog still open, or null. Bootstrap marks an open modal with
// the class "show"; later elements in the page stack above earlier ones. A
// dialog is known by its own element, not by an id in the page.
export function getActiveDialog() {
  const dialogs = Object.values(getLoadedDialogs());
  const open = document.querySelectorAll(".app-dialog.modal.show");
  for (let i = open.length - 1; i >= 0; i--) {
    const dialog = dialogs.find((each) => each.$el === open[i]);
    if (dialog) {
      return dialog;
    }
  }
  return null;
}

// The local names every app event body gets: `self` is the app.
export function getEventScope(self) {
  return {
    self,
    view: getCurrentView(),
    views: getLoadedViews(),
    frames: getLoadedFrames(),
    dialogs: getLoadedDialogs(),
  };
}
