  /** An app dialog with its controls. [More information](https://vt-help/app-dialog.html) */
  //__APP_DIALOG_NAME__: VtDialog & {
