    /** __CONTROL_NAME__: a table. [More information](https://vt-help/control-table.html) */
    __CONTROL_NAME__: VtTable;
