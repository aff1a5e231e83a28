    /** __CONTROL_NAME__: a password input. [More information](https://vt-help/control-password-input.html) */
    __CONTROL_NAME__: VtPasswordInput;
