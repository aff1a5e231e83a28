    /** __CONTROL_NAME__: a phone input. [More information](https://vt-help/control-phone-input.html) */
    __CONTROL_NAME__: VtPhoneInput;
