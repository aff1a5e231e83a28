// KovComponents: the app's element components by tag name. Every view and
// dialog object uses this one object as its `components`, and app.js adds the
// included plug-ins' components to it before any view is created; a new
// element component is registered here.
import KovSidebar from "./kov-sidebar.js";

export const KovComponents = {
  "kov-sidebar": KovSidebar,
};
