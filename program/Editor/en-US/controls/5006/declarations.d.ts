    /** __CONTROL_NAME__: a switch. [More information](https://vt-help/control-switch-input.html) */
    __CONTROL_NAME__: VtSwitchInput;
