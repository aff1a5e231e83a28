// KovApp.createApp: builds the root application from what app.js declares.
// app.js calls it once, after every frame, view and dialog constant exists,
// and mounts the result on #app, whose markup in index.html (the router view
// and the dialog elements) is the root's template.
import { Vue } from "./vendor.js";
import { state } from "./appstate.js";
import { app } from "./facade.js";
import { rootMixin } from "./rootmixin.js";
import { createAppRouter } from "./router.js";
import { installVueErrorHandler } from "./errors.js";

// Frames are plain objects shared by every view that shows them. Handlers
// reach a frame through app._getLoadedFrames() and views through their own
// data; both must see one reactive object, or a change made through one would
// not show in the other.
function reactiveFrames(frames) {
  const result = {};
  for (const [name, frame] of Object.entries(frames)) {
    result[name] = Vue.reactive(frame);
  }
  return result;
}

// The options, as app.js writes them:
//   frames   frame name -> frame object
//   views    view name -> view component (the routes below reach them)
//   dialogs  dialog name -> dialog component
//   routes   the route table
//   root     the app's own part of the root component: data and methods
// Each dialog component, made to announce its instance by its name as soon
// as it is created: its own created hook (the dialog's Created event) and
// everything after it find the dialog among the loaded ones.
function knownDialogs(dialogs) {
  const result = {};
  for (const [name, dialog] of Object.entries(dialogs)) {
    const announce = {
      created() {
        state.dialogs[name] = this;
      },
      unmounted() {
        if (state.dialogs[name] === this) {
          delete state.dialogs[name];
        }
      },
    };
    result[name] = { ...dialog, mixins: [announce, ...(dialog.mixins ?? [])] };
  }
  return result;
}

export function createApp({ frames = {}, dialogs = {}, routes = [], root = {} } = {}) {
  if (state.vueApp) {
    throw new Error("KovApp.createApp may run only once in a page.");
  }
  state.frames = reactiveFrames(frames);
  state.dialogNames = Object.keys(dialogs);
  state.router = createAppRouter(routes);

  const vueApp = Vue.createApp({
    ...root,
    mixins: [rootMixin, ...(root.mixins ?? [])],
    // Dialog elements in index.html are named after their dialogs
    // (ConfirmDelete as <confirm-delete>), which Vue resolves to these.
    components: { ...knownDialogs(dialogs), ...root.components },
  });
  vueApp.use(state.router);
  installVueErrorHandler(vueApp);
  state.vueApp = vueApp;

  // The Instanced event: the application object exists and is not mounted
  // yet, the moment to add Vue plug-ins, components or directives. There is no
  // root instance, so its method runs on the global `app`.
  const instanced = root.methods?._appEventOnInstanced;
  if (typeof instanced === "function") {
    instanced.call(app, vueApp);
  }
  return vueApp;
}
