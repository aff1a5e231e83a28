// KovComponents: the app's element components by tag name. Every view and
// dialog object uses this one object as its `components`, and app.js adds the
// included plug-ins' components to it before any view is created; a new
// element component is registered here, under the tag name the compiler
// writes for its role.
import KovSidebar from "./kov-sidebar.js";
import KovContainer from "./kov-container.js";
import KovFrame from "./kov-frame.js";
import KovLabel from "./kov-label.js";
import KovPushButton from "./kov-push-button.js";
import KovImagePush from "./kov-image-push.js";

export const KovComponents = {
  "kov-sidebar": KovSidebar,
  "kov-container": KovContainer,
  "kov-frame": KovFrame,
  "kov-label": KovLabel,
  "kov-push-button": KovPushButton,
  "kov-image-push": KovImagePush,
};
