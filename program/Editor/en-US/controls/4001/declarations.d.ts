    /** __CONTROL_NAME__: a text input. [More information](https://vt-help/control-text-input.html) */
    __CONTROL_NAME__: VtTextInput;
