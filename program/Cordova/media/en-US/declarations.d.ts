/** The Media plug-in of Apache Cordova: plays and records sound files. */
declare const CordovaMedia: {
  /** True inside the app with the Media plug-in installed. */
  isAvailable(): boolean;
  /** The plug-in's own Media object, for full control (play, pause, stop, seekTo, setVolume, release). */
  create(src: string, onStatus?: (status: number) => void): any;
  /** Plays a sound once; resolves when it has played to its end. The preview uses the browser's audio. */
  play(src: string, volume?: number): Promise<void>;
  /** Starts recording into a file; stop() ends the recording. */
  record(src: string): Promise<{ media: any; stop(): Promise<void> }>;
};
