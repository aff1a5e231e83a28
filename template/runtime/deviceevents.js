// Device events. Inside Cordova they come from its plug-ins: deviceready,
// pause, resume and the hardware buttons on `document`, the battery on
// `window`, online and offline on `document` (network plug-in). A plain
// browser has its own sources for some of them (page visibility, the network
// state, the Battery Status API). Where two sources can report one change,
// the app hears of a change of state only once.
import { fireAppEvent } from "./fireappevent.js";
import { state } from "./appstate.js";

const BATTERY_LOW = 20;
const BATTERY_CRITICAL = 5;

let deviceReady = false;

function inCordova() {
  return deviceReady || globalThis.cordova !== undefined;
}

// A setter that calls onChange only when the value really changes.
function stateSwitch(initial, onChange) {
  let current = initial;
  return (value, event) => {
    if (value !== current) {
      current = value;
      onChange(value, event);
    }
  };
}

function wirePauseResume() {
  const setPaused = stateSwitch(document.visibilityState === "hidden", (paused, event) =>
    fireAppEvent(paused ? "Pause" : "Resume", event),
  );
  document.addEventListener("pause", (event) => setPaused(true, event));
  document.addEventListener("resume", (event) => setPaused(false, event));
  document.addEventListener("visibilitychange", (event) => setPaused(document.visibilityState === "hidden", event));
}

function wireNetwork() {
  const setOnline = stateSwitch(navigator.onLine, (online, event) => fireAppEvent(online ? "Online" : "Offline", event));
  // The browser fires these at window; Cordova's network plug-in at document,
  // without bubbling.
  for (const target of [window, document]) {
    target.addEventListener("online", (event) => setOnline(true, event));
    target.addEventListener("offline", (event) => setOnline(false, event));
  }
}

// The browser's Battery Status API, reported in the form of Cordova's battery
// plug-in ({level: 0..100, isPlugged}), including its low and critical
// thresholds. Unused inside Cordova, where the plug-in reports.
function watchBrowserBattery() {
  if (typeof navigator.getBattery !== "function") {
    return;
  }
  navigator.getBattery().then(
    (battery) => {
      let lastLevel = null;
      const update = () => {
        if (inCordova()) {
          return;
        }
        const info = { level: Math.round(battery.level * 100), isPlugged: battery.charging };
        fireAppEvent("BatteryStatus", info);
        if (!info.isPlugged && lastLevel !== null) {
          if (lastLevel > BATTERY_CRITICAL && info.level <= BATTERY_CRITICAL) {
            fireAppEvent("BatteryCritical", info);
          } else if (lastLevel > BATTERY_LOW && info.level <= BATTERY_LOW) {
            fireAppEvent("BatteryLow", info);
          }
        }
        lastLevel = info.level;
      };
      battery.addEventListener("levelchange", update);
      battery.addEventListener("chargingchange", update);
      update();
    },
    () => {},
  );
}

function wireBattery() {
  for (const [type, name] of [
    ["batterystatus", "BatteryStatus"],
    ["batterylow", "BatteryLow"],
    ["batterycritical", "BatteryCritical"],
  ]) {
    window.addEventListener(type, (event) => fireAppEvent(name, event));
  }
  watchBrowserBattery();
}

export function wireDeviceEvents() {
  document.addEventListener("deviceready", (event) => {
    deviceReady = true;
    // The app's hardware-button listeners (written by the compiler only for
    // buttons the app handles) are attached once the device is ready.
    state.root?._appAttachHardwareButtons?.();
    fireAppEvent("DeviceReady", event);
  });
  wirePauseResume();
  wireNetwork();
  wireBattery();
}
