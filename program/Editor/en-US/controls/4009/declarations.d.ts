    /** __CONTROL_NAME__: a time input. [More information](https://vt-help/control-time-input.html) */
    __CONTROL_NAME__: VtTimeInput;
