            clickHandler(event) {
//__APP_PLUGIN_EVENT_START_CODE__
//__APP_PLUGIN_CLICK_USER_CODE__
            },
            changeHandler(event) {
//__APP_PLUGIN_EVENT_START_CODE__
//__APP_PLUGIN_CHANGE_USER_CODE__
            },
            setLevel(level) {
//__APP_PLUGIN_METHOD_START_CODE__
              self.value = TestwareGauge.clamp(level, 100);
              return self.value;
            },
