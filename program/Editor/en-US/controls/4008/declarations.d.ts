    /** __CONTROL_NAME__: a date input. [More information](https://vt-help/control-date-input.html) */
    __CONTROL_NAME__: VtDateInput;
