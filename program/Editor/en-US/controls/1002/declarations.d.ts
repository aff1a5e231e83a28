    /** __CONTROL_NAME__: a frame. [More information](https://vt-help/control-frame.html) */
    __CONTROL_NAME__: VtFrameControl;
