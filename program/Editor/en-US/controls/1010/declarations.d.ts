    /** __CONTROL_NAME__: a label. [More information](https://vt-help/control-label.html) */
    __CONTROL_NAME__: VtLabel;
