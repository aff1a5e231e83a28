    /** __CONTROL_NAME__: a select input. [More information](https://vt-help/control-select-input.html) */
    __CONTROL_NAME__: VtSelectInput;
