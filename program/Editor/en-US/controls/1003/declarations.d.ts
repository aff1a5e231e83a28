    /** __CONTROL_NAME__: an HTML control. [More information](https://vt-help/control-html.html) */
    __CONTROL_NAME__: VtHtml;
