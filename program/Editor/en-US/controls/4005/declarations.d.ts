    /** __CONTROL_NAME__: an e-mail input. [More information](https://vt-help/control-email-input.html) */
    __CONTROL_NAME__: VtEmailInput;
