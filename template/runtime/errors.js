// Script errors reach the app's two error events:
// - JavascriptError: uncaught errors and unhandled promise rejections of the
//   page. Before the body runs, `app.error` holds {message, url, lineNumber,
//   columnNumber, error}; the event body reads it as `self.error`.
// - RenderError: errors that Vue catches in components (rendering, hooks,
//   watchers, handlers bound in templates).
// Neither hides the error: the browser still reports the uncaught ones, and a
// Vue error is still written to the console as Vue does without a handler.
import { state } from "./appstate.js";

// Errors raised before the root instance exists (while app.js runs) wait for it.
const pending = [];
let reporting = false;

function report(error, event) {
  if (!state.root) {
    pending.push([error, event]);
    return;
  }
  // An error inside the error event itself must not report itself again.
  if (reporting) {
    return;
  }
  reporting = true;
  try {
    state.root.error = error;
    const handler = state.root._appEventOnJavascriptError;
    if (typeof handler === "function") {
      handler(event);
    }
  } finally {
    reporting = false;
  }
}

export function installErrorListeners() {
  window.addEventListener("error", (event) => {
    // Failed resource loads reach window listeners only in the capture phase,
    // so what arrives here are script errors.
    if (event instanceof ErrorEvent) {
      report(
        {
          message: event.message,
          url: event.filename,
          lineNumber: event.lineno,
          columnNumber: event.colno,
          error: event.error,
        },
        event,
      );
    }
  });
  window.addEventListener("unhandledrejection", (event) => {
    const reason = event.reason;
    report(
      {
        message: reason instanceof Error ? reason.message : String(reason),
        url: "",
        lineNumber: 0,
        columnNumber: 0,
        error: reason,
      },
      event,
    );
  });
}

export function deliverPendingErrors() {
  for (const [error, event] of pending.splice(0)) {
    report(error, event);
  }
}

export function installVueErrorHandler(vueApp) {
  vueApp.config.errorHandler = (error, instance, info) => {
    try {
      const handler = state.root?._appEventOnRenderError;
      if (typeof handler === "function") {
        handler(error, instance, info);
      }
    } finally {
      console.error(error);
    }
  };
}
