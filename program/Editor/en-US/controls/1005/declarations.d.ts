    /** __CONTROL_NAME__: an inline frame. [More information](https://vt-help/control-iframe.html) */
    __CONTROL_NAME__: VtIFrame;
