    /** __CONTROL_NAME__: an audio player. [More information](https://vt-help/control-audio-player.html) */
    __CONTROL_NAME__: VtAudioPlayer;
