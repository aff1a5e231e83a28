  /** An app frame with its controls. [More information](https://vt-help/app-frame.html) */
  //__APP_FRAME_NAME__: VtFrame & {
