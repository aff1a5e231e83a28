    /** __CONTROL_NAME__: a progress bar. [More information](https://vt-help/control-progress.html) */
    __CONTROL_NAME__: VtProgress;
