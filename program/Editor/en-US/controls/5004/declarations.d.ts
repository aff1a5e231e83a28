    /** __CONTROL_NAME__: a text area. [More information](https://vt-help/control-textarea-input.html) */
    __CONTROL_NAME__: VtTextareaInput;
