    /** __CONTROL_NAME__: a video player. [More information](https://vt-help/control-video-player.html) */
    __CONTROL_NAME__: VtVideoPlayer;
