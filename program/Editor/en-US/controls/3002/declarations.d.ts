    /** __CONTROL_NAME__: a dropdown. [More information](https://vt-help/control-dropdown.html) */
    __CONTROL_NAME__: VtDropdown;
