    /** __CONTROL_NAME__: a WebSocket client. [More information](https://vt-help/control-websocket.html) */
    __CONTROL_NAME__: VtWebSocket;
