    /** __CONTROL_NAME__: a multiple select input. [More information](https://vt-help/control-multiselect-input.html) */
    __CONTROL_NAME__: VtMultiSelectInput;
