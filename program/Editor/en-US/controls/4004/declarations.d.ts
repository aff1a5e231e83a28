    /** __CONTROL_NAME__: a search input. [More information](https://vt-help/control-search-input.html) */
    __CONTROL_NAME__: VtSearchInput;
