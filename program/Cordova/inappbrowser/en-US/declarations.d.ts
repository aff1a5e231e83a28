/** The InAppBrowser plug-in of Apache Cordova: opens web pages over the app or in the system's browser. */
declare const CordovaInAppBrowser: {
  /** True inside the app with the InAppBrowser plug-in installed. */
  isAvailable(): boolean;
  /** Opens a page; target "_blank" (default), "_self" or "_system". The result has close(), show(), hide(), executeScript() and addEventListener(). */
  open(url: string, target?: string, options?: string): any;
  /** Opens a page in the system's own browser. */
  openInSystemBrowser(url: string): any;
};
