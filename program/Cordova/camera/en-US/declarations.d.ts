/** The Camera plug-in of Apache Cordova: takes a picture or picks one from the library. Available once the device is ready. */
declare const CordovaCamera: {
  /** True inside the app with the Camera plug-in installed. */
  isAvailable(): boolean;
  /** Opens the camera; resolves with the picture's file address. */
  takePicture(options?: { quality?: number; destinationType?: number; encodingType?: number; targetWidth?: number; targetHeight?: number; correctOrientation?: boolean; saveToPhotoAlbum?: boolean; [option: string]: any }): Promise<string>;
  /** Opens the picture library; resolves with the picture's file address. */
  choosePicture(options?: { quality?: number; destinationType?: number; encodingType?: number; targetWidth?: number; targetHeight?: number; [option: string]: any }): Promise<string>;
  /** Removes the temporary pictures taken. */
  cleanup(): Promise<void>;
};
