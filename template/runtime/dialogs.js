// Opening and closing a dialog: what the show() and hide() methods the
// compiler writes into every dialog object run. A dialog is one Bootstrap
// modal on the dialog's own element (its component's root, never found by
// the dialog's name), made once and kept: a second modal on the same
// element would put a second backdrop over the app, which the first
// modal's close leaves behind.
//
// A request is applied whole. Show on an open dialog does nothing (no
// second Show event); a request made while the dialog is still opening or
// closing is applied once that move has ended, the last request winning,
// where the modal itself would drop it and leave the dialog the other way.
import { bootstrap } from "./vendor.js";

// Dialog element -> { moving, wanted, started }: moving while a fade runs,
// wanted the last request made meanwhile (true open, false closed, null
// none), started whether the modal began the move last asked of it.
const states = new WeakMap();

function stateOf(element) {
  let state = states.get(element);
  if (!state) {
    state = { moving: false, wanted: null, started: false };
    states.set(element, state);
    const settle = () => {
      state.moving = false;
      const wanted = state.wanted;
      state.wanted = null;
      if (wanted !== null) {
        request(element, wanted);
      }
    };
    // After the dialog's own Show and Hide handlers: a move one of them
    // prevented does not happen. A close the page makes itself (a button
    // that dismisses the modal) is a move as well.
    const starting = (event) => {
      state.started = true;
      state.moving = !event.defaultPrevented;
    };
    element.addEventListener("show.bs.modal", starting);
    element.addEventListener("hide.bs.modal", starting);
    element.addEventListener("shown.bs.modal", settle);
    element.addEventListener("hidden.bs.modal", settle);
  }
  return state;
}

function isOpen(element) {
  return element.classList.contains("show");
}

function request(element, open) {
  const state = stateOf(element);
  if (state.moving) {
    state.wanted = open;
    return;
  }
  if (open === isOpen(element)) {
    return;
  }
  const modal = bootstrap.Modal.getOrCreateInstance(element, { keyboard: false, backdrop: "static" });
  // Moving from here on: a request the dialog's Show or Hide handler makes
  // waits for this move to end.
  state.moving = true;
  state.started = false;
  if (open) {
    modal.show();
  } else {
    modal.hide();
  }
  // The modal may decline without a word (it thinks itself already there).
  if (!state.started) {
    state.moving = false;
  }
}

function dialogElement(dialog) {
  const element = dialog?.$el;
  return element instanceof Element ? element : null;
}

export function showDialog(dialog) {
  const element = dialogElement(dialog);
  if (element) {
    request(element, true);
  }
}

export function hideDialog(dialog) {
  const element = dialogElement(dialog);
  if (element) {
    request(element, false);
  }
}
