/** The Media Capture plug-in of Apache Cordova: records sound, pictures and videos with the device's recorder apps. Available once the device is ready. */
declare const CordovaMediaCapture: {
  /** True inside the app with the Media Capture plug-in installed. */
  isAvailable(): boolean;
  /** Records sound; resolves with the files recorded. */
  captureAudio(options?: { limit?: number; duration?: number }): Promise<Array<{ name: string; fullPath: string; type: string; size: number; lastModifiedDate: number }>>;
  /** Takes pictures; resolves with the files taken. */
  captureImage(options?: { limit?: number }): Promise<Array<{ name: string; fullPath: string; type: string; size: number; lastModifiedDate: number }>>;
  /** Records videos; resolves with the files recorded. */
  captureVideo(options?: { limit?: number; duration?: number }): Promise<Array<{ name: string; fullPath: string; type: string; size: number; lastModifiedDate: number }>>;
};
