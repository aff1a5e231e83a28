    /** __CONTROL_NAME__: an image button. [More information](https://vt-help/control-image-push.html) */
    __CONTROL_NAME__: VtImagePush;
