// The methods the run-time adds to the app object. Generated code calls the
// underscore ones (their names are fixed); app authors call the others.
// They also serve as `app`'s methods before the root instance exists, so each
// must cope with `this` being the global `app` with no data yet.
import {
  getActiveDialog,
  getCurrentView,
  getEventScope,
  getLoadedDialogs,
  getLoadedFrames,
  getLoadedViews,
} from "./helpers.js";
import { setViewEvents } from "./viewevents.js";
import { lookUpResource, syncLanguage } from "./languages.js";
import { hideSidebar, showSidebar, toggleSidebar } from "./sidebarcontrol.js";

export const rootMethods = {
  _getLoadedViews() {
    return getLoadedViews();
  },
  _getLoadedFrames() {
    return getLoadedFrames();
  },
  _getLoadedDialogs() {
    return getLoadedDialogs();
  },
  _getCurrentView() {
    return getCurrentView();
  },
  _getActiveDialog() {
    return getActiveDialog();
  },
  _getEventScope() {
    return getEventScope(this);
  },
  // Run by a view each time it is shown and by a dialog each time it opens.
  _setViewEvents(view) {
    setViewEvents(view);
    syncLanguage(this, view);
  },

  // The value of an app resource in the current language, falling back on the
  // app's own language; undefined for an unknown name.
  resource(name) {
    return lookUpResource(this, name);
  },

  showSidebar() {
    showSidebar();
  },
  hideSidebar() {
    hideSidebar();
  },
  toggleSidebar() {
    toggleSidebar();
  },
};
