/** The File plug-in of Apache Cordova: reads and writes text files in the app's own folders. Available once the device is ready. */
declare const CordovaFile: {
  /** True inside the app with the File plug-in installed. */
  isAvailable(): boolean;
  /** The plug-in's folder addresses (dataDirectory, cacheDirectory, applicationDirectory, ...); empty outside the app. */
  directories(): { [name: string]: string };
  /** The whole text of a file; the folder defaults to the app's data folder. */
  readText(fileName: string, directory?: string): Promise<string>;
  /** Replaces a file's text, creating the file when missing. */
  writeText(fileName: string, text: string, directory?: string): Promise<void>;
  /** True when the file exists. */
  exists(fileName: string, directory?: string): Promise<boolean>;
  /** Deletes a file. */
  remove(fileName: string, directory?: string): Promise<void>;
};
