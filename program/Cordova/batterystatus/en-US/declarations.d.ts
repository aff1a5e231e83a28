/** The Battery Status plug-in of Apache Cordova: the battery's level (0 to 100) and whether the device is plugged in. */
declare const CordovaBattery: {
  /** True inside the app with the Battery Status plug-in installed. */
  isAvailable(): boolean;
  /** Calls the handler with { level, isPlugged } at every change; returns a function that stops it. */
  onStatus(handler: (status: { level: number; isPlugged: boolean }) => void): () => void;
  /** Calls the handler when the level falls to the low threshold (20). */
  onLow(handler: (status: { level: number; isPlugged: boolean }) => void): () => void;
  /** Calls the handler when the level falls to the critical threshold (5). */
  onCritical(handler: (status: { level: number; isPlugged: boolean }) => void): () => void;
};
