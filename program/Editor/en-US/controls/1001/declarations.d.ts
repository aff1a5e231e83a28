    /** __CONTROL_NAME__: a container. [More information](https://vt-help/control-container.html) */
    __CONTROL_NAME__: VtContainer;
