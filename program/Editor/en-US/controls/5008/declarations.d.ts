    /** __CONTROL_NAME__: a radio button. [More information](https://vt-help/control-radio-input.html) */
    __CONTROL_NAME__: VtRadioInput;
