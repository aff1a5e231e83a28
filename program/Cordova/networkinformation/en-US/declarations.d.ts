/** The Network Information plug-in of Apache Cordova: the kind of connection. */
declare const CordovaNetwork: {
  /** True inside the app with the Network Information plug-in installed. */
  isAvailable(): boolean;
  /** The connection: "unknown", "ethernet", "wifi", "2g", "3g", "4g", "cellular" or "none". */
  type(): string;
  /** False when there is no connection at all. */
  isOnline(): boolean;
};
