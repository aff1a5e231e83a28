    /** __CONTROL_NAME__: a range input. [More information](https://vt-help/control-range-input.html) */
    __CONTROL_NAME__: VtRangeInput;
