    /** __CONTROL_NAME__: a file input. [More information](https://vt-help/control-file-input.html) */
    __CONTROL_NAME__: VtFileInput;
