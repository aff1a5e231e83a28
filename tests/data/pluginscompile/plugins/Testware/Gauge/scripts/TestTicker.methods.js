            tickHandler(event) {
//__APP_PLUGIN_EVENT_START_CODE__
//__APP_PLUGIN_TICK_USER_CODE__
            },
