/** The InAppBrowser plug-in of Capacitor: opens a web address in a web view inside the app, in the system's in-app browser or in the default browser. Options not given keep the plug-in's defaults. */
declare const CapacitorInAppBrowser: {
  readonly defaultWebViewOptions: { [option: string]: any };
  readonly defaultSystemBrowserOptions: { [option: string]: any };
  /** True inside the native app with the plug-in installed; the preview opens a browser tab. */
  isAvailable(): boolean;
  /** A web view inside the app, with a toolbar to close it. */
  openInWebView(model: string | { url: string; options?: { [option: string]: any } }): Promise<void>;
  /** The system's in-app browser (Custom Tabs on Android, SFSafariViewController on iOS). */
  openInSystemBrowser(model: string | { url: string; options?: { [option: string]: any } }): Promise<void>;
  /** The device's default browser, outside the app. */
  openInExternalBrowser(model: string | { url: string }): Promise<void>;
  /** Closes the web view or system browser that is open. */
  close(): Promise<void>;
  addListener(
    eventName: "browserClosed" | "browserPageLoaded" | "browserPageNavigationCompleted",
    listener: (event?: any) => void
  ): Promise<{ remove(): Promise<void> }>;
  removeAllListeners(): Promise<void>;
};
