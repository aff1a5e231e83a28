    _appEventOnJavascriptError(event) {
      const self = this;
      self.error = { message: event.message, url: event.filename, lineNumber: event.lineno };
      
    },
    _appEventOnRenderError(event) {
      
    },
    _appEventOnMounted(event) {
      this.started = true;
window.console.log("mounted");
    },
    _appEventOnCreated(event) {
      
    },
    _appEventOnInstanced(event) {
      
    },
    _appEventOnViewChange(event) {
      
    },
    _appEventOnDomReady(event) {
      console.log("dom ready");
    },
    _appEventOnDeviceReady(event) {
      
    },
    _appEventOnBatteryStatus(event) {
      
    },
    _appEventOnBatteryLow(event) {
      
    },
    _appEventOnBatteryCritical(event) {
      
    },
    _appEventOnPause(event) {
      
    },
    _appEventOnResume(event) {
      
    },
    _appEventOnBackButton(event) {
      app.goBack();
    },
    _appEventOnVolumeUpButton(event) {
      
    },
    _appEventOnVolumeDownButton(event) {
       
    },
    _appEventOnResize(event) {
      
    },
    _appEventOnMessage(event) {
      
    },
    _appEventOnContextMenu(event) {
      
    },
    _appEventOnOnline(event) {
      
    },
    _appEventOnOffline(event) {
      
    },
    _appEventOnClick(event) {
      
    },
    _appEventOnDblClick(event) {
      
    },
    _appEventOnOrientationChange(event) {
      
    },
    _appEventOnKeyUp(event) {
      
    },
    _appEventOnKeyDown(event) {
      
    },
    _appEventOnMouseUp(event) {
      
    },
    _appEventOnMouseDown(event) {
      
    },
    _appEventOnMouseMove(event) {
      
    },
    _appEventOnSwipeRight(event) {
      
    },
    _appEventOnSwipeLeft(event) {
      
    },
    _appEventOnSidebarItemClick(event) {
      app.showView(item.view);
    },
    _appEventOnSidebarHeaderClick(event) {
      
    },
    _appEventOnColorSchemeChange(event) {
      
    },
