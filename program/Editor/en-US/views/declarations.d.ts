  /** An app view with its controls. [More information](https://vt-help/app-view.html) */
  //__APP_VIEW_NAME__: VtView & {
