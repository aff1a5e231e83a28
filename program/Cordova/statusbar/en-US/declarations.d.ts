/** The StatusBar plug-in of Apache Cordova: shows, hides and colours the system's status bar. Nothing happens in the preview. */
declare const CordovaStatusBar: {
  /** True inside the app with the StatusBar plug-in installed. */
  isAvailable(): boolean;
  /** Shows the status bar. */
  show(): void;
  /** Hides the status bar. */
  hide(): void;
  /** True while the status bar shows. */
  isVisible(): boolean;
  /** A colour as "#rrggbb" or a name such as "black". */
  setBackgroundColor(color: string): void;
  /** Dark text, for light backgrounds. */
  styleDefault(): void;
  /** Light text, for dark backgrounds. */
  styleLightContent(): void;
  /** True lets the app's page run under the status bar. */
  overlaysWebView(overlays: boolean): void;
};
