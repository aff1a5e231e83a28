/** The Dialog plug-in of Capacitor: the system's alert, confirm and prompt boxes. Each takes an options object or just the message. */
declare const CapacitorDialogs: {
  /** True inside the native app with the plug-in installed; the preview uses the browser's boxes. */
  isAvailable(): boolean;
  /** Shows a message; resolves when the box is closed. */
  alert(options: string | { title?: string; message: string; buttonTitle?: string }): Promise<void>;
  /** Asks a question; value is true when the user chose OK. */
  confirm(options: string | { title?: string; message: string; okButtonTitle?: string; cancelButtonTitle?: string }): Promise<{ value: boolean }>;
  /** Asks for a text; cancelled is true when the user cancelled. */
  prompt(options: string | {
    title?: string;
    message: string;
    okButtonTitle?: string;
    cancelButtonTitle?: string;
    inputPlaceholder?: string;
    inputText?: string;
  }): Promise<{ value: string; cancelled: boolean }>;
};
