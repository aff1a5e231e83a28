    /** __CONTROL_NAME__: an image. [More information](https://vt-help/control-image.html) */
    __CONTROL_NAME__: VtImage;
