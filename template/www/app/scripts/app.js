/*
 * The app's own script, filled in by the compiler.
 *
 * Every line that starts with two slashes and two underscores is a marker the
 * compiler replaces with generated code; a marker it leaves alone stays a line
 * comment and does nothing. Markers must stay on lines of their own, and no
 * comment in this file may spell a marker out (the compiler would fill it).
 *
 * When this file runs, the run-time (builder.min.js) has already declared the
 * globals `app`, `KovApp`, `KovComponents` and `KovControl`; `app` is usable
 * from the first line on and becomes the root instance once it exists.
 */

// Objects of the chosen Cordova and Capacitor plug-ins and of the included
// plug-ins: plain statements, run before any view exists.
//__CORDOVA_PLUGINS_OBJECTS__
//__CAPACITOR_PLUGINS_OBJECTS__
//__APP_PLUGINS_OBJECTS__

// The element components of the included plug-ins join the run-time's own, so
// that every view and dialog (`components: KovComponents`) can use them.
Object.assign(KovComponents, {
  ...KovComponents
//__APP_PLUGINS_COMPONENTS__
});

// Frames, views and dialogs: one constant each.
//__APP_FRAMES__
//__APP_VIEWS__
//__APP_DIALOGS__

// The root application, built once every constant above exists.
KovApp.createApp({
  frames: {
//__APP_FRAMES_NAMES
  },
  views: {
//__APP_VIEWS_NAMES
  },
  dialogs: {
//__APP_DIALOGS_NAMES
  },
  routes: [
//__APP_ROUTES__
  ],
  root: {
    data() {
      return {
//__APP_DATA__
      };
    },
    methods: {
//__APP_USER_FUNCTIONS__

      // Hardware buttons listen only once the device is ready.
      _appAttachHardwareButtons() {
        let self = this;
//__APP_BACK_BUTTON_EVENT_ATTACH__
//__APP_VOLUME_UP_EVENT_ATTACH__
//__APP_VOLUME_DOWN_EVENT_ATTACH__
      },

      _appEventOnJavascriptError(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_JAVASCRIPT_ERROR_EVENT__
      },
      _appEventOnRenderError(error, instance, info) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_RENDER_ERROR_EVENT__
      },
      _appEventOnInstanced(vueApp) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_INSTANCED_EVENT__
      },
      _appEventOnCreated() {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_CREATED_EVENT__
      },
      _appEventOnMounted() {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_MOUNTED_EVENT__
      },
      _appEventOnDomReady(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_DOM_READY_EVENT__
      },
      _appEventOnDeviceReady(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_DEVICE_READY_EVENT__
      },
      _appEventOnViewChange(to, from) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_VIEW_CHANGE_EVENT__
      },
      _appEventOnBatteryStatus(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_BATTERY_STATUS_EVENT__
      },
      _appEventOnBatteryLow(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_BATTERY_LOW_EVENT__
      },
      _appEventOnBatteryCritical(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_BATTERY_CRITICAL_EVENT__
      },
      _appEventOnPause(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_PAUSE_EVENT__
      },
      _appEventOnResume(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_RESUME_EVENT__
      },
      _appEventOnBackButton(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_BACK_BUTTON_EVENT__
      },
      _appEventOnVolumeUpButton(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_VOLUME_UP_BUTTON_EVENT__
      },
      _appEventOnVolumeDownButton(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_VOLUME_DOWN_BUTTON_EVENT__
      },
      _appEventOnResize(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_RESIZE_EVENT__
      },
      _appEventOnMessage(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_MESSAGE_EVENT__
      },
      _appEventOnContextMenu(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_CONTEXT_MENU_EVENT__
      },
      _appEventOnOnline(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_ONLINE_EVENT__
      },
      _appEventOnOffline(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_OFFLINE_EVENT__
      },
      _appEventOnClick(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_CLICK_EVENT__
      },
      _appEventOnDblClick(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_DOUBLE_CLICK_EVENT__
      },
      _appEventOnOrientationChange(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_ORIENTATION_CHANGE_EVENT__
      },
      _appEventOnKeyUp(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_KEY_UP_EVENT__
      },
      _appEventOnKeyDown(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_KEY_DOWN_EVENT__
      },
      _appEventOnMouseUp(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_MOUSE_UP_EVENT__
      },
      _appEventOnMouseDown(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_MOUSE_DOWN_EVENT__
      },
      _appEventOnMouseMove(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_MOUSE_MOVE_EVENT__
      },
      _appEventOnSwipeRight(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_SWIPE_RIGHT_EVENT__
      },
      _appEventOnSwipeLeft(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_SWIPE_LEFT_EVENT__
      },
      _appEventOnSidebarItemClick(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_SIDEBAR_ITEM_CLICK_EVENT__
      },
      _appEventOnSidebarHeaderClick(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_SIDEBAR_HEADER_CLICK_EVENT__
      },
      _appEventOnColorSchemeChange(event) {
        let { self, view, views, frames, dialogs } = this._getEventScope();
//__APP_COLOR_SCHEME_CHANGE_EVENT__
      }
    }
  }
}).mount("#app");
