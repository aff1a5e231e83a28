    /** __CONTROL_NAME__: a navigation bar. [More information](https://vt-help/control-navbar.html) */
    __CONTROL_NAME__: VtNavbar;
