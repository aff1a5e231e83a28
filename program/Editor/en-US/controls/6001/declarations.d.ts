    /** __CONTROL_NAME__: an HTTP client. [More information](https://vt-help/control-http-client.html) */
    __CONTROL_NAME__: VtHttpClient;
