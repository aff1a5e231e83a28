    /** __CONTROL_NAME__: a carousel. [More information](https://vt-help/control-carousel.html) */
    __CONTROL_NAME__: VtCarousel;
