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
import KovTextInput from "./kov-text-input.js";
import KovNumberInput from "./kov-number-input.js";
import KovTextareaInput from "./kov-textarea-input.js";
import KovCheckboxInput from "./kov-checkbox-input.js";
import KovSwitchInput from "./kov-switch-input.js";
import KovRadioInput from "./kov-radio-input.js";
import KovRangeInput from "./kov-range-input.js";
import KovProgress from "./kov-progress.js";
import KovIframe from "./kov-iframe.js";
import KovHttp from "./kov-http.js";
import KovTimer from "./kov-timer.js";
import KovWebsocket from "./kov-websocket.js";
import KovFileInput from "./kov-file-input.js";
import KovAudio from "./kov-audio.js";
import KovVideo from "./kov-video.js";
import KovSelectInput from "./kov-select-input.js";
import KovMultiSelectInput from "./kov-multi-select-input.js";
import KovTable from "./kov-table.js";
import KovNavbar from "./kov-navbar.js";
import KovHtml from "./kov-html.js";
import KovDropdown from "./kov-dropdown.js";
import KovImage from "./kov-image.js";
import KovFigure from "./kov-figure.js";
import KovCarousel from "./kov-carousel.js";

export const KovComponents = {
  "kov-sidebar": KovSidebar,
  "kov-container": KovContainer,
  "kov-frame": KovFrame,
  "kov-label": KovLabel,
  "kov-push-button": KovPushButton,
  "kov-image-push": KovImagePush,
  "kov-text-input": KovTextInput,
  "kov-number-input": KovNumberInput,
  "kov-textarea-input": KovTextareaInput,
  "kov-checkbox-input": KovCheckboxInput,
  "kov-switch-input": KovSwitchInput,
  "kov-radio-input": KovRadioInput,
  "kov-range-input": KovRangeInput,
  "kov-progress": KovProgress,
  "kov-iframe": KovIframe,
  "kov-http": KovHttp,
  "kov-timer": KovTimer,
  "kov-websocket": KovWebsocket,
  "kov-file-input": KovFileInput,
  "kov-audio": KovAudio,
  "kov-video": KovVideo,
  "kov-select-input": KovSelectInput,
  "kov-multi-select-input": KovMultiSelectInput,
  "kov-table": KovTable,
  "kov-navbar": KovNavbar,
  "kov-html": KovHtml,
  "kov-dropdown": KovDropdown,
  "kov-image": KovImage,
  "kov-figure": KovFigure,
  "kov-carousel": KovCarousel,
};
