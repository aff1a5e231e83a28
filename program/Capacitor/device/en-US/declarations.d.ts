/** The Device plug-in of Capacitor: what the device is, its identifier, its language and its battery. */
declare const CapacitorDevice: {
  /** True inside the native app with the plug-in installed; the preview answers from the browser. */
  isAvailable(): boolean;
  /** An identifier of the app on this device, the same on every start. */
  getId(): Promise<{ identifier: string }>;
  /** What the device is and what it runs. */
  getInfo(): Promise<{
    name?: string;
    model: string;
    platform: "ios" | "android" | "web";
    operatingSystem: "ios" | "android" | "windows" | "mac" | "unknown";
    osVersion: string;
    iOSVersion?: number;
    androidSDKVersion?: number;
    manufacturer: string;
    isVirtual: boolean;
    memUsed?: number;
    webViewVersion: string;
  }>;
  /** The battery level from 0 to 1 and whether it is charging. */
  getBatteryInfo(): Promise<{ batteryLevel?: number; isCharging?: boolean }>;
  /** The two-letter language code, for example "en". */
  getLanguageCode(): Promise<{ value: string }>;
  /** The full language tag, for example "en-US". */
  getLanguageTag(): Promise<{ value: string }>;
};
