    /** __CONTROL_NAME__: a figure. [More information](https://vt-help/control-figure.html) */
    __CONTROL_NAME__: VtFigure;
