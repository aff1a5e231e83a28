// Test template of the app script: every placeholder that the compiler fills,
// each on a line of its own where its fragment belongs. Placeholders left
// unfilled are comments, so the script parses before and after a compile.
"use strict";
const views = {};
const frames = {};
const dialogs = {};
//__APP_FRAMES__
//__APP_VIEWS__
//__APP_DIALOGS__
//__CORDOVA_PLUGINS_OBJECTS__
//__CAPACITOR_PLUGINS_OBJECTS__
const appRoutes = [
  //__APP_ROUTES__
];
const appComponents = {
  //__APP_PLUGINS_COMPONENTS__
};
const appOptions = {
  data() {
    return {
      //__App_Data__
      viewsNames: [
        //__APP_VIEWS_NAMES
      ],
      framesNames: {
        //__APP_FRAMES_NAMES
      },
      dialogsNames: [
        //__APP_DIALOGS_NAMES
      ],
      error: null
    };
  },
  methods: {
    // ---- app events ----
    _appEventOnJavascriptError(event) {
      const self = this;
      self.error = { message: event.message, url: event.filename, lineNumber: event.lineno };
      //__APP_JAVASCRIPT_ERROR_EVENT__
    },
    _appEventOnRenderError(event) {
      //__APP_RENDER_ERROR_EVENT__
    },
    _appEventOnMounted(event) {
      //__APP_MOUNTED_EVENT__
    },
    _appEventOnCreated(event) {
      //__APP_CREATED_EVENT__
    },
    _appEventOnInstanced(event) {
      //__APP_INSTANCED_EVENT__
    },
    _appEventOnViewChange(event) {
      //__APP_VIEW_CHANGE_EVENT__
    },
    _appEventOnDomReady(event) {
      //__APP_DOM_READY_EVENT__
    },
    _appEventOnDeviceReady(event) {
      //__APP_DEVICE_READY_EVENT__
    },
    _appEventOnBatteryStatus(event) {
      //__APP_BATTERY_STATUS_EVENT__
    },
    _appEventOnBatteryLow(event) {
      //__APP_BATTERY_LOW_EVENT__
    },
    _appEventOnBatteryCritical(event) {
      //__APP_BATTERY_CRITICAL_EVENT__
    },
    _appEventOnPause(event) {
      //__APP_PAUSE_EVENT__
    },
    _appEventOnResume(event) {
      //__APP_RESUME_EVENT__
    },
    _appEventOnBackButton(event) {
      //__APP_BACK_BUTTON_EVENT__
    },
    _appEventOnVolumeUpButton(event) {
      //__APP_VOLUME_UP_BUTTON_EVENT__
    },
    _appEventOnVolumeDownButton(event) {
      //__APP_VOLUME_DOWN_BUTTON_EVENT__
    },
    _appEventOnResize(event) {
      //__APP_RESIZE_EVENT__
    },
    _appEventOnMessage(event) {
      //__APP_MESSAGE_EVENT__
    },
    _appEventOnContextMenu(event) {
      //__APP_CONTEXT_MENU_EVENT__
    },
    _appEventOnOnline(event) {
      //__APP_ONLINE_EVENT__
    },
    _appEventOnOffline(event) {
      //__APP_OFFLINE_EVENT__
    },
    _appEventOnClick(event) {
      //__APP_CLICK_EVENT__
    },
    _appEventOnDblClick(event) {
      //__APP_DOUBLE_CLICK_EVENT__
    },
    _appEventOnOrientationChange(event) {
      //__APP_ORIENTATION_CHANGE_EVENT__
    },
    _appEventOnKeyUp(event) {
      //__APP_KEY_UP_EVENT__
    },
    _appEventOnKeyDown(event) {
      //__APP_KEY_DOWN_EVENT__
    },
    _appEventOnMouseUp(event) {
      //__APP_MOUSE_UP_EVENT__
    },
    _appEventOnMouseDown(event) {
      //__APP_MOUSE_DOWN_EVENT__
    },
    _appEventOnMouseMove(event) {
      //__APP_MOUSE_MOVE_EVENT__
    },
    _appEventOnSwipeRight(event) {
      //__APP_SWIPE_RIGHT_EVENT__
    },
    _appEventOnSwipeLeft(event) {
      //__APP_SWIPE_LEFT_EVENT__
    },
    _appEventOnSidebarItemClick(event) {
      //__APP_SIDEBAR_ITEM_CLICK_EVENT__
    },
    _appEventOnSidebarHeaderClick(event) {
      //__APP_SIDEBAR_HEADER_CLICK_EVENT__
    },
    _appEventOnColorSchemeChange(event) {
      //__APP_COLOR_SCHEME_CHANGE_EVENT__
    },
    // ---- end of app events ----
    _attachDeviceEvents() {
      const self = this;
      //__APP_BACK_BUTTON_EVENT_ATTACH__
      //__APP_VOLUME_UP_EVENT_ATTACH__
      //__APP_VOLUME_DOWN_EVENT_ATTACH__
    },
    _getCurrentView() { return null; },
    _getLoadedViews() { return views; },
    _getLoadedFrames() { return frames; },
    _getLoadedDialogs() { return dialogs; },
    // ---- user functions ----
    //__APP_USER_FUNCTIONS__
    // ---- end of user functions ----
    //__APP_PLUGINS_OBJECTS__
  },
};
