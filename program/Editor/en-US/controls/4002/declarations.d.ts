    /** __CONTROL_NAME__: a number input. [More information](https://vt-help/control-number-input.html) */
    __CONTROL_NAME__: VtNumberInput;
