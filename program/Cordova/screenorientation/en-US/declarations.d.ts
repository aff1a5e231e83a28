/** The Screen Orientation plug-in of Apache Cordova: reads, locks and watches the screen's orientation. */
declare const CordovaScreenOrientation: {
  /** True when the screen's orientation can be locked. */
  isAvailable(): boolean;
  /** The current orientation: "portrait-primary", "portrait-secondary", "landscape-primary" or "landscape-secondary". */
  type(): string;
  /** Locks the orientation: "any", "portrait", "landscape" or one of the four types. */
  lock(type: string): Promise<void>;
  /** Lets the orientation follow the device again. */
  unlock(): void;
  /** Calls the handler with the new type at every change; returns a function that stops it. */
  onChange(handler: (type: string) => void): () => void;
};
