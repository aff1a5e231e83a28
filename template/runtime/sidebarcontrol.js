// Opening and closing the side menu. Every view carries its own kov-sidebar
// (kept-alive views stay out of the page), so these act on the one inside the
// current view.
import { bootstrap } from "./vendor.js";
import { getCurrentView } from "./helpers.js";

function currentSidebar() {
  const view = getCurrentView();
  const scope = view?.$el instanceof Element ? view.$el : document;
  return scope.querySelector(".kov-sidebar");
}

function withSidebar(action) {
  const element = currentSidebar();
  if (element) {
    action(bootstrap.Offcanvas.getOrCreateInstance(element));
  }
}

export function showSidebar() {
  withSidebar((sidebar) => sidebar.show());
}

export function hideSidebar() {
  withSidebar((sidebar) => sidebar.hide());
}

export function toggleSidebar() {
  withSidebar((sidebar) => sidebar.toggle());
}
