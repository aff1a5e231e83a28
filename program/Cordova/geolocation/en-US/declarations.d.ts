/** The Geolocation plug-in of Apache Cordova: the device's position. */
declare const CordovaGeolocation: {
  /** True when the position can be asked for. */
  isAvailable(): boolean;
  /** Resolves with the position: { coords: { latitude, longitude, accuracy, ... }, timestamp }. */
  getCurrentPosition(options?: { enableHighAccuracy?: boolean; timeout?: number; maximumAge?: number }): Promise<GeolocationPosition>;
  /** Calls onPosition at every new position; returns the identifier for clearWatch. */
  watchPosition(onPosition: (position: GeolocationPosition) => void, onError?: (error: Error) => void, options?: { enableHighAccuracy?: boolean; timeout?: number; maximumAge?: number }): number | null;
  /** Stops a watch. */
  clearWatch(watchId: number | null): void;
};
