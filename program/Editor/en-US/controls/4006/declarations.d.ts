    /** __CONTROL_NAME__: a colour input. [More information](https://vt-help/control-color-input.html) */
    __CONTROL_NAME__: VtColorInput;
