/** The Screen Orientation plug-in of Capacitor: reads, locks and watches the screen's orientation. */
declare const CapacitorScreenOrientation: {
  /** True inside the native app with the plug-in installed; the preview uses the browser's screen.orientation. */
  isAvailable(): boolean;
  /** The current orientation type. */
  orientation(): Promise<{ type: "portrait-primary" | "portrait-secondary" | "landscape-primary" | "landscape-secondary" }>;
  /** Locks the screen in an orientation. */
  lock(options:
    | "any" | "natural" | "portrait" | "landscape"
    | "portrait-primary" | "portrait-secondary" | "landscape-primary" | "landscape-secondary"
    | { orientation: string }): Promise<void>;
  /** Lets the screen turn freely again. */
  unlock(): Promise<void>;
  /** The listener receives the new orientation type. */
  addListener(
    eventName: "screenOrientationChange",
    listener: (orientation: { type: string }) => void
  ): Promise<{ remove(): Promise<void> }>;
  removeAllListeners(): Promise<void>;
};
