/** The Dialogs plug-in of Apache Cordova: the system's alert, confirm and prompt boxes. The preview uses the browser's boxes. */
declare const CordovaDialogs: {
  /** True inside the app with the Dialogs plug-in installed. */
  isAvailable(): boolean;
  /** Shows a message; resolves when the box is closed. */
  alert(message: string, title?: string, buttonName?: string): Promise<void>;
  /** Asks a question; resolves with the number of the button chosen (1 for the first). */
  confirm(message: string, title?: string, buttonLabels?: string[]): Promise<number>;
  /** Asks for a text; resolves with the button chosen and the text. */
  prompt(message: string, title?: string, buttonLabels?: string[], defaultText?: string): Promise<{ buttonIndex: number; input1: string }>;
  /** Beeps; nothing in the preview. */
  beep(times?: number): void;
};
