    /** __CONTROL_NAME__: a check box. [More information](https://vt-help/control-checkbox-input.html) */
    __CONTROL_NAME__: VtCheckboxInput;
