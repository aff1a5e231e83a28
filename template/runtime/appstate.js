// What the run-time knows about the running app: one object, filled by
// KovApp.createApp and by the root instance, read by every helper. Nothing
// else keeps app state, so the helpers behave the same before and after the
// root instance exists.
export const state = {
  // The root instance's public proxy, from its beforeCreate hook on.
  root: null,
  // The Vue application object and its router, from KovApp.createApp on.
  vueApp: null,
  router: null,
  // Frame name -> the frame's reactive data object.
  frames: {},
  dialogNames: [],
  // Dialog name -> the dialog's instance, from its created hook on (before
  // its elements exist: an element's handler may run while they are put in
  // the page, as an inline frame's load does).
  dialogs: {},
  // Set by the root's mounted hook (KovApp.mounted).
  mounted: false,
};
