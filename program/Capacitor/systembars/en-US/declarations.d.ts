/** The SystemBars plug-in of Capacitor's core: style and visibility of the status and navigation bars. Where it does not exist every operation does nothing. */
declare const CapacitorSystemBars: {
  readonly Style: { readonly Dark: "DARK"; readonly Light: "LIGHT"; readonly Default: "DEFAULT" };
  readonly Bar: { readonly StatusBar: "StatusBar"; readonly NavigationBar: "NavigationBar" };
  readonly Animation: { readonly Fade: "FADE"; readonly None: "NONE" };
  /** True inside the native app when its Capacitor has the plug-in. */
  isAvailable(): boolean;
  /** "DARK" gives light text on dark bars; without bar, both bars change. */
  setStyle(options: "DARK" | "LIGHT" | "DEFAULT" | { style: "DARK" | "LIGHT" | "DEFAULT"; bar?: "StatusBar" | "NavigationBar" }): Promise<void>;
  /** Shows the bar, or both bars. */
  show(options?: { bar?: "StatusBar" | "NavigationBar"; animation?: "FADE" | "NONE" }): Promise<void>;
  /** Hides the bar, or both bars. */
  hide(options?: { bar?: "StatusBar" | "NavigationBar"; animation?: "FADE" | "NONE" }): Promise<void>;
  /** The animation of later show and hide calls. */
  setAnimation(options: "FADE" | "NONE" | { animation: "FADE" | "NONE" }): Promise<void>;
};
