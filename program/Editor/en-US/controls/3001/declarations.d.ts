    /** __CONTROL_NAME__: a push button. [More information](https://vt-help/control-push-button.html) */
    __CONTROL_NAME__: VtPushButton;
