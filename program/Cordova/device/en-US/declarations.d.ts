/** The Device plug-in of Apache Cordova: what the device is. */
declare const CordovaDevice: {
  /** True inside the app with the Device plug-in installed. */
  isAvailable(): boolean;
  /** The device's description; the preview describes the browser. */
  getInfo(): { cordova: string; model: string; platform: string; uuid: string; version: string; manufacturer: string; isVirtual: boolean; serial: string; sdkVersion: string };
  /** The platform: "Android", "iOS", "electron", "browser", ... */
  platform(): string;
  /** The device's identifier; empty outside the app. */
  uuid(): string;
};
