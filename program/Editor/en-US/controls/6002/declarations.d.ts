    /** __CONTROL_NAME__: a timer. [More information](https://vt-help/control-timer.html) */
    __CONTROL_NAME__: VtTimer;
