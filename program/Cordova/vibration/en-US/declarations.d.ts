/** The Vibration plug-in of Apache Cordova: makes the device vibrate. */
declare const CordovaVibration: {
  /** True when the device (or the browser) can vibrate. */
  isAvailable(): boolean;
  /** Vibrates for milliseconds (500 by default) or a pattern [vibrate, pause, vibrate, ...]. */
  vibrate(duration?: number | number[]): boolean;
  /** Stops a vibration in progress. */
  cancel(): void;
};
