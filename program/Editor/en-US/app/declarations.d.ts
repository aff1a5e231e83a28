// What the code of an app's events and user functions can use: the app, its
// views, dialogs and frames with their controls, and the objects of the
// plug-ins the app includes. The names view, views, dialogs and frames are
// the locals every event receives.

/** A side bar of the app's views: its header and its items. */
interface VtSidebar {
  /** The item chosen last: index, and the index inside a group (-1 for none). */
  item: { index: number; subindex: number };
  /** The header's text. */
  header: string;
  /** The side the bar opens from: "left" or "right". */
  direction: string;
  /** What the header shows: "none", "text" or "image". */
  headerKind: string;
  /** The alignment of the header: "left", "center" or "right". */
  headerAlign: string;
  /** The address of the header's picture. */
  imageUrl: string;
  /** The items of the side bar. */
  items: any[];
}

/** The app: its options, its state, its helpers and its user functions. [More information](https://vt-help/app-options.html) */
interface VtApp {
  /** The app's identifier, such as "com.company.app". */
  readonly id: string;
  /** The app's version, such as "1.0.0". */
  readonly version: string;
  /** The app's name. */
  readonly name: string;
  /** The app's short name. */
  readonly shortName: string;
  /** The app's description. */
  readonly description: string;
  /** The name of the app's author. */
  readonly authorName: string;
  /** The e-mail address of the app's author. */
  readonly authorEmail: string;
  /** The web address of the app's author. */
  readonly authorUrl: string;
  /** The build number of the app. */
  readonly buildNumber: number;
  /** The language code the app shows now, such as "en"; assigning another one of the app's languages switches the texts of every view, dialog and frame. [More information](https://vt-help/app-languages.html) */
  language: string;
  /** The code of the app's own language. */
  readonly defaultLanguage: string;
  /** The name of the app's own language. */
  languageName: string;
  /** The text direction: "ltr" or "rtl". */
  textDirection: string;
  /** "scaled" or "fixed": how the views follow the screen size. */
  style: string;
  /** The theme in use; assigning another one of themes switches it. */
  theme: string;
  /** The themes the app includes. */
  readonly themes: string[];
  /** The dialog open on top; null while none is open. */
  activeDialog: VtDialog | null;
  /** The last sound played through the app. */
  lastSound: any;
  /** The side bar of the app's views. */
  sidebar: VtSidebar;
  /** The views shown so far, by name. */
  readonly views: { [name: string]: VtView };
  /** The query of the current address (the part after "?"), or false without one. */
  query: any;
  /** The last script error, while the JavascriptError event runs. */
  error: any;
  /** The app's router: app.$router.push("/viewName") shows that view. [More information](https://vt-help/app-views.html) */
  readonly $router: { push(to: string | object): Promise<any>; back(): void; forward(): void; go(delta: number): void; currentRoute: any };
  /**
   * The value of an app resource in the language the app shows (or in its own language); undefined for an unknown name. [More information](https://vt-help/app-resources.html)
   * @param name The resource's name.
   */
  resource(name: string): any;
  /** Opens the side bar of the current view. */
  showSidebar(): void;
  /** Closes the side bar of the current view. */
  hideSidebar(): void;
  /** Opens the side bar of the current view, or closes it when it is open. */
  toggleSidebar(): void;
//__USER_FUNCTIONS_DECLARATIONS__
}

/** A view of the app: its members, its controls and the Vue instance behind it. [More information](https://vt-help/app-view.html) */
interface VtView {
  /** The view's name: also the id of its element and the path that shows it ("/name"). */
  readonly name: string;
  /** Further CSS classes of the view's element, separated by blanks. */
  classes: string;
  /** The name of the view's transition. */
  transitionName: string;
  /** The mode of the view's transition: "out-in", "in-out" or empty. */
  transitionMode: string;
  /** The animation that shows the view (an animate.css name such as "fadeIn"). */
  inAnimation: string;
  /** The animation that hides the view (an animate.css name such as "fadeOut"). */
  outAnimation: string;
  /** The browser event being handled while one of the view's events runs; null otherwise. */
  event: any;
  /** The app. */
  readonly app: VtApp;
}

/** A dialog of the app: a modal window over the views. [More information](https://vt-help/app-dialog.html) */
interface VtDialog {
  /** The dialog's name: also the id of its element. */
  readonly name: string;
  /** The dialog's size: "sm", "md", "lg" or "xl". */
  size: string;
  /** When the dialog fills the screen: "" (never), "always" or a screen size below which it does ("sm-down", ...). */
  fullscreen: string;
  /** Further CSS classes of the dialog's element, separated by blanks. */
  classes: string;
  /** The browser event being handled while one of the dialog's events runs; null otherwise. */
  event: any;
  /** The app. */
  readonly app: VtApp;
  /** Opens the dialog. */
  show(): void;
  /** Closes the dialog. */
  hide(): void;
}

/** A frame of the app: controls shared by every view that shows the frame. [More information](https://vt-help/app-frame.html) */
interface VtFrame {
  /** The frame's name. */
  readonly name: string;
  /** The browser event being handled while one of the frame's events runs; null otherwise. */
  event: any;
}

// ---- The controls ------------------------------------------------------------

/** The script object of a container: its members and methods. */
interface VtContainer {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** True hides the control. */
  hidden: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a frame: its members and methods. */
interface VtFrameControl {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The frame shown by the control: its members and controls. */
  frameView: any;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** True hides the control. */
  hidden: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of an HTML control: its members and methods. */
interface VtHtml {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** True hides the control. */
  hidden: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a progress bar: its members and methods. */
interface VtProgress {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The progress, from 0 to 100. */
  value: number;
  /** True draws stripes. */
  striped: boolean;
  /** True animates the stripes. */
  animated: boolean;
  /** The Bootstrap colour kind: "primary", "secondary", "success", "danger", "warning", "info", "light", "dark" or "link". */
  kind: string;
  /** The caption shown on the control. */
  caption: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of an inline frame: its members and methods. */
interface VtIFrame {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The source shown. */
  source: any;
  /** True hides the control. */
  hidden: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a table: its members and methods. */
interface VtTable {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** True hides the control. */
  hidden: boolean;
  /** True draws stripes. */
  striped: boolean;
  /** True draws the table's borders. */
  bordered: boolean;
  /** True draws no borders at all. */
  borderless: boolean;
  /** True highlights the row under the pointer. */
  hover: boolean;
  /** True makes the cells compact. */
  small: boolean;
  /** True lets the table scroll sideways on narrow screens. */
  responsive: boolean;
  /** The screen width below which the table scrolls: "sm", "md", "lg", "xl" or "xxl". */
  responsiveBreak: string;
  /** The table's colour style. */
  tableStyle: string;
  /** The header's colour style. */
  headerStyle: string;
  /** True keeps the header visible while the rows scroll. */
  headerSticked: boolean;
  /** The rows: an array of objects, one member per column. */
  data: any[];
  /** The row clicked last. */
  record: any;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of an image: its members and methods. */
interface VtImage {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The address of the picture. */
  url: string;
  /** The alternative text of the picture. */
  description: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** How the picture fills the control: "cover", "contain", "fill", "none" or "scale-down". */
  imageFit: string;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a figure: its members and methods. */
interface VtFigure {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The address of the picture. */
  url: string;
  /** The caption shown on the control. */
  caption: string;
  /** The alternative text of the picture. */
  description: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** How the picture fills the control: "cover", "contain", "fill", "none" or "scale-down". */
  imageFit: string;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a carousel: its members and methods. */
interface VtCarousel {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The source shown. */
  source: any;
  /** The sources: an array of {"url", "type"} objects. */
  sources: any[];
  /** True shows the player's or carousel's controls. */
  controls: boolean;
  /** True shows the slide indicators. */
  indicators: boolean;
  /** True shows the slides' captions. */
  captions: boolean;
  /** True fades between slides instead of sliding. */
  fade: boolean;
  /** True starts playing at once. */
  autoplay: boolean;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** How the picture fills the control: "cover", "contain", "fill", "none" or "scale-down". */
  imageFit: string;
  /** The time between two ticks or slides, in milliseconds. */
  interval: number;
  /** True hides the control. */
  hidden: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a label: its members and methods. */
interface VtLabel {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The name of the input control the label belongs to. */
  input: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The text the control shows. */
  text: string;
  /** The icon shown before the text (a Bootstrap icon class, such as "bi-house"). */
  leftIcon: string;
  /** The icon shown after the text (a Bootstrap icon class). */
  rightIcon: string;
  /** True hides the control. */
  hidden: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a navigation bar: its members and methods. */
interface VtNavbar {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** Where the navigation bar stays: "fixed-top", "fixed-bottom", "sticky-top" or empty. */
  position: string;
  /** The navigation bar's style. */
  navbarStyle: string;
  /** The background colour kind of the navigation bar. */
  background: string;
  /** The brand text of the navigation bar. */
  brandText: string;
  /** The address of the brand picture of the navigation bar. */
  brandImageUrl: string;
  /** The text colour scheme: "light" or "dark". */
  color: string;
  /** True hides the control. */
  hidden: boolean;
  /** The items of the control. */
  items: any[];
  /** The item chosen last. */
  item: any;
  /** The index of the chosen item; -1 for none. */
  itemIndex: number;
  /** The index of the chosen item of a sub-menu; -1 for none. */
  itemSubindex: number;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a video player: its members and methods. */
interface VtVideoPlayer {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The source shown. */
  source: any;
  /** The sources: an array of {"url", "type"} objects. */
  sources: any[];
  /** The volume, from 0 to 1. */
  volume: number;
  /** The address of the picture shown before the video plays. */
  poster: string;
  /** How the picture fills the control: "cover", "contain", "fill", "none" or "scale-down". */
  imageFit: string;
  /** True shows the player's or carousel's controls. */
  controls: boolean;
  /** True starts playing at once. */
  autoplay: boolean;
  /** True plays the video inside the page on mobile devices. */
  playsinline: boolean;
  /** True mutes the sound. */
  muted: boolean;
  /** True plays again from the start when the end is reached. */
  loop: boolean;
  /** The playing position, in seconds. */
  currentTime: number;
  /** True while the player does not play. */
  isPaused: boolean;
  /** The last error of the player. */
  lastError: { code: number; message: string };
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** True hides the control. */
  hidden: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
  /** Starts or resumes playing. */
  playVideo(): void;
  /** Pauses playing. */
  pauseVideo(): void;
  /** Stops playing and goes back to the start. */
  stop(): void;
  /** Moves the playing position. */
  seek(seconds: number): void;
  /** Sets the volume, from 0 to 1. */
  setVolume(volume: number): void;
  /** Plays one source from now on. */
  setSource(mediaUrl: string, mediaType: string): void;
  /** Adds a source the browser may choose. */
  appendSource(mediaUrl: string, mediaType: string): void;
}

/** The script object of an audio player: its members and methods. */
interface VtAudioPlayer {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The source shown. */
  source: any;
  /** The sources: an array of {"url", "type"} objects. */
  sources: any[];
  /** The volume, from 0 to 1. */
  volume: number;
  /** True shows the player's or carousel's controls. */
  controls: boolean;
  /** True starts playing at once. */
  autoplay: boolean;
  /** True mutes the sound. */
  muted: boolean;
  /** True plays again from the start when the end is reached. */
  loop: boolean;
  /** The playing position, in seconds. */
  currentTime: number;
  /** True while the player does not play. */
  isPaused: boolean;
  /** The last error of the player. */
  lastError: { code: number; message: string };
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** True hides the control. */
  hidden: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
  /** Starts or resumes playing. */
  playAudio(): void;
  /** Pauses playing. */
  pauseAudio(): void;
  /** Stops playing and goes back to the start. */
  stop(): void;
  /** Moves the playing position. */
  seek(seconds: number): void;
  /** Sets the volume, from 0 to 1. */
  setVolume(volume: number): void;
  /** Plays one source from now on. */
  setSource(mediaUrl: string, mediaType: string): void;
  /** Adds a source the browser may choose. */
  appendSource(mediaUrl: string, mediaType: string): void;
}

/** The script object of a push button: its members and methods. */
interface VtPushButton {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** The text the control shows. */
  text: string;
  /** The Bootstrap colour kind: "primary", "secondary", "success", "danger", "warning", "info", "light", "dark" or "link". */
  kind: string;
  /** True draws the button outlined. */
  outline: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True shows the button pressed. */
  active: boolean;
  /** The icon shown before the text (a Bootstrap icon class, such as "bi-house"). */
  leftIcon: string;
  /** The icon shown after the text (a Bootstrap icon class). */
  rightIcon: string;
  /** The text of the badge before the text; empty for none. */
  leftBadge: string;
  /** The colour kind of the left badge. */
  leftBadgeKind: string;
  /** True rounds the left badge. */
  leftBadgePilled: boolean;
  /** The text of the badge after the text; empty for none. */
  rightBadge: string;
  /** The colour kind of the right badge. */
  rightBadgeKind: string;
  /** True rounds the right badge. */
  rightBadgePilled: boolean;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a dropdown: its members and methods. */
interface VtDropdown {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The item chosen last. */
  item: any;
  /** The items of the control. */
  items: any[];
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The direction the menu opens to: "down", "up", "start" or "end". */
  direction: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** The text the control shows. */
  text: string;
  /** The Bootstrap colour kind: "primary", "secondary", "success", "danger", "warning", "info", "light", "dark" or "link". */
  kind: string;
  /** The icon shown before the text (a Bootstrap icon class, such as "bi-house"). */
  leftIcon: string;
  /** The icon shown after the text (a Bootstrap icon class). */
  rightIcon: string;
  /** When the menu closes: "true", "inside", "outside" or "false". */
  autoClose: string;
  /** The text of the badge before the text; empty for none. */
  leftBadge: string;
  /** The colour kind of the left badge. */
  leftBadgeKind: string;
  /** True rounds the left badge. */
  leftBadgePilled: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** The text of the badge after the text; empty for none. */
  rightBadge: string;
  /** The colour kind of the right badge. */
  rightBadgeKind: string;
  /** True rounds the right badge. */
  rightBadgePilled: boolean;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** True splits the button from its menu arrow. */
  splitted: boolean;
  /** True aligns the menu to the button's right edge. */
  rightAligned: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of an image button: its members and methods. */
interface VtImagePush {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The address of the button's picture. */
  image: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** The Bootstrap colour kind: "primary", "secondary", "success", "danger", "warning", "info", "light", "dark" or "link". */
  kind: string;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a text input: its members and methods. */
interface VtTextInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the control; it follows what the user enters. */
  value: string;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True makes the text read-only. */
  readonly: boolean;
  /** The lowest value. */
  min: number;
  /** The highest value. */
  max: number;
  /** The step between two values. */
  step: number;
  /** True hides the control. */
  hidden: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a number input: its members and methods. */
interface VtNumberInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the control; it follows what the user enters. */
  value: number;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True makes the text read-only. */
  readonly: boolean;
  /** The lowest value. */
  min: number;
  /** The highest value. */
  max: number;
  /** The step between two values. */
  step: number;
  /** True hides the control. */
  hidden: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a password input: its members and methods. */
interface VtPasswordInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the control; it follows what the user enters. */
  value: string;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True makes the text read-only. */
  readonly: boolean;
  /** The lowest value. */
  min: number;
  /** The highest value. */
  max: number;
  /** The step between two values. */
  step: number;
  /** True hides the control. */
  hidden: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a search input: its members and methods. */
interface VtSearchInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the control; it follows what the user enters. */
  value: string;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True makes the text read-only. */
  readonly: boolean;
  /** The lowest value. */
  min: number;
  /** The highest value. */
  max: number;
  /** The step between two values. */
  step: number;
  /** True hides the control. */
  hidden: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of an e-mail input: its members and methods. */
interface VtEmailInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the control; it follows what the user enters. */
  value: string;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True makes the text read-only. */
  readonly: boolean;
  /** The lowest value. */
  min: number;
  /** The highest value. */
  max: number;
  /** The step between two values. */
  step: number;
  /** True hides the control. */
  hidden: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a colour input: its members and methods. */
interface VtColorInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the control; it follows what the user enters. */
  value: string;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True makes the text read-only. */
  readonly: boolean;
  /** The lowest value. */
  min: number;
  /** The highest value. */
  max: number;
  /** The step between two values. */
  step: number;
  /** True hides the control. */
  hidden: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a phone input: its members and methods. */
interface VtPhoneInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the control; it follows what the user enters. */
  value: string;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True makes the text read-only. */
  readonly: boolean;
  /** The lowest value. */
  min: number;
  /** The highest value. */
  max: number;
  /** The step between two values. */
  step: number;
  /** True hides the control. */
  hidden: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a date input: its members and methods. */
interface VtDateInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the control; it follows what the user enters. */
  value: string;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True makes the text read-only. */
  readonly: boolean;
  /** The lowest value. */
  min: number;
  /** The highest value. */
  max: number;
  /** The step between two values. */
  step: number;
  /** True hides the control. */
  hidden: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a time input: its members and methods. */
interface VtTimeInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the control; it follows what the user enters. */
  value: string;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True makes the text read-only. */
  readonly: boolean;
  /** The lowest value. */
  min: number;
  /** The highest value. */
  max: number;
  /** The step between two values. */
  step: number;
  /** True hides the control. */
  hidden: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a file input: its members and methods. */
interface VtFileInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The files chosen by the user. */
  value: FileList | File[] | null;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The camera to take a picture or video from on mobile devices: "user" or "environment"; empty for a file. */
  capture: string;
  /** The kinds of file accepted, such as "image/*,.pdf". */
  accept: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True hides the control. */
  hidden: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** True lets the user pick several files. */
  multiple: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a select input: its members and methods. */
interface VtSelectInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the chosen item. */
  value: any;
  /** The items of the control. */
  items: any[];
  /** The index of the chosen item; -1 for none. */
  itemIndex: number;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True hides the control. */
  hidden: boolean;
  /** True rounds the control's ends. */
  pilled: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a multiple select input: its members and methods. */
interface VtMultiSelectInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The values of the chosen items. */
  value: any[];
  /** The items of the control. */
  items: any[];
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a text area: its members and methods. */
interface VtTextareaInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the control; it follows what the user enters. */
  value: string;
  /** The size: "sm", "md" or "lg". */
  size: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The hint shown while the control is empty. */
  placeholder: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True makes the text read-only. */
  readonly: boolean;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a check box: its members and methods. */
interface VtCheckboxInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** True while the box is checked. */
  value: boolean;
  /** The text the control shows. */
  text: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The Bootstrap colour kind: "primary", "secondary", "success", "danger", "warning", "info", "light", "dark" or "link". */
  kind: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a switch: its members and methods. */
interface VtSwitchInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** True while the switch is on. */
  value: boolean;
  /** The text the control shows. */
  text: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The Bootstrap colour kind: "primary", "secondary", "success", "danger", "warning", "info", "light", "dark" or "link". */
  kind: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a range input: its members and methods. */
interface VtRangeInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value chosen. */
  value: number;
  /** The step between two values. */
  step: number;
  /** The highest value. */
  max: number;
  /** The lowest value. */
  min: number;
  /** "horizontal" or "vertical". */
  orientation: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of a radio button: its members and methods. */
interface VtRadioInput {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The value of the radio button; the group's checked one gives it to its value binding. */
  value: string;
  /** The group of the radio button: one radio button of a group is checked at a time. */
  group: string;
  /** The text the control shows. */
  text: string;
  /** The hint shown while the pointer rests on the control. */
  title: string;
  /** The Bootstrap colour kind: "primary", "secondary", "success", "danger", "warning", "info", "light", "dark" or "link". */
  kind: string;
  /** The position of the control in the keyboard's tab order (0: the page order). */
  tabIndex: number;
  /** True hides the control. */
  hidden: boolean;
  /** True disables the control: it takes no input and looks dimmed. */
  disabled: boolean;
  /** Further CSS classes of the control's element, separated by blanks. */
  classes: string;
}

/** The script object of an HTTP client: its members and methods. */
interface VtHttpClient {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The HTTP method: "GET", "POST", "PUT", "DELETE", ... */
  method: string;
  /** The time to wait for an answer, in milliseconds; 0 waits for ever. */
  timeout: number;
  /** The user name of an HTTP authentication. */
  userName: string;
  /** The password of an HTTP authentication. */
  password: string;
  /** False makes the browser ask the server again every time. */
  cache: boolean;
  /** The content type of the data sent; false sends the data as it is. */
  contentType: any;
  /** The type of the answer: "" (text), "json", "blob", "arraybuffer" or "document". */
  responseType: string;
  /** The address the request goes to. */
  url: string;
  /** The headers sent with the request. */
  headers: Record<string, string>;
  /** The answer of the last request. */
  response: any;
  /** The HTTP status code of the last request. */
  statusCode: number | null;
  /** The status text of the last request ("success", "error", "timeout", ...). */
  textStatus: string | null;
  /** The request object of the last request. */
  request: any;
  /** The error of the last failed request. */
  errorThrown: any;
  /** Sends the request; the Done or the Fail event runs when the answer arrives. */
  execute(): void;
  /** Sets a header of the next requests. */
  setHeader(name: string, value: string): void;
}

/** The script object of a timer: its members and methods. */
interface VtTimer {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The time between two ticks or slides, in milliseconds. */
  interval: number;
  /** The browser's timer while it runs; null while stopped. */
  timer: number | null;
  /** Starts the timer (again from zero when it runs). */
  start(): void;
  /** Stops the timer. */
  stop(): void;
  /** Changes the interval, in milliseconds; a running timer restarts with it. */
  setInterval(interval: number): void;
}

/** The script object of a WebSocket client: its members and methods. */
interface VtWebSocket {
  /** The control's name, also the id of its element in the page. */
  readonly name: string;
  /** The browser event being handled while one of the control's events runs; null otherwise. */
  event: any;
  /** The address of the WebSocket server (ws:// or wss://). */
  url: string;
  /** The sub-protocols offered to the server. */
  protocols: string[];
  /** The close code of the connection. */
  code: number;
  /** The connection's state: 0 connecting, 1 open, 2 closing, 3 closed. */
  status: number;
  /** The reason the server gave for closing the connection. */
  reason: string;
  /** The browser's WebSocket while a connection exists. */
  socket: WebSocket | null;
  /** The last message received. */
  message: any;
  /** Opens the connection to url. */
  open(): void;
  /** Closes the connection. */
  close(): void;
  /** Sends a message through the open connection. */
  send(message: any): void;
}

// ---- The names of event code ---------------------------------------------------

/** The app. [More information](https://vt-help/app-options.html) */
declare const app: VtApp;

/** The view shown now (in the events of a view or dialog: that view or dialog). */
declare const view: VtView;

/** The views of the app, by name, with their controls. */
declare const views: {
//__APP_VIEWS_DECLARATIONS__
};

/** The dialogs of the app, by name, with their controls. */
declare const dialogs: {
//__APP_DIALOGS_DECLARATIONS__
};

// The frames of the app, by name, with their controls. Event code gets them
// as "frames", which the browser already names (window.frames): the frames
// join the window's members, so that both read the same.
interface Window {
//__APP_FRAMES_DECLARATIONS__
}

// ---- Plug-ins -------------------------------------------------------------------

//__APP_PLUGINS_COMPONENTS_DECLARATIONS__

//__APP_PLUGINS_DECLARATIONS__

//__CORDOVA_PLUGINS_DECLARATIONS__

//__CAPACITOR_PLUGINS_DECLARATIONS__
