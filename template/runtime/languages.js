// App resources and the switch of the app's language at run time.
//
// applangs.js declares `appLangs` (a global `const`, so not a property of
// window): one entry per language code with `language.name`, `resources`,
// `sidebar` and, for the translation languages, `views` and `frames`, which map
// a view (or dialog, or frame) and a control name to translated member values.
// The app is compiled with its own language's texts; switching writes the
// translated values into the controls' script objects and switching back
// restores the values they had before the first translation.
import { state } from "./appstate.js";
import { getLoadedDialogs, getLoadedViews } from "./helpers.js";

// The values that failed when the page evaluated them: [code, path] each,
// left out of the table at its first reading.
const failedValues = [];

// What a failed value was, by its place in the table: a resource, the
// sidebar's items, a translated property of a control.
function describeValue(code, path) {
  const [kind, ...rest] = path.split(".");
  const value =
    kind === "resources"
      ? `The resource "${rest[0]}"`
      : kind === "sidebar"
        ? "The sidebar items"
        : `The "${rest[2]}" of the control "${rest[1]}" in "${rest[0]}"`;
  return `${value} of the language "${code}"`;
}

// A value of the language table that is no literal, as the compiler writes
// it (`KovApp.languageValue(code, path, () => (value))`): evaluated at once,
// where the table (or app.js, for the app's own sidebar items) is evaluated.
// One that throws costs itself alone: it is reported by name as an uncaught
// error of the page (so the app's JavascriptError event hears of it), and
// left out of the table, so that a translation falls back on the app's own
// language; every other value and language loads.
export function languageValue(code, path, make) {
  try {
    return make();
  } catch (error) {
    failedValues.push([String(code), String(path)]);
    const failure = new Error(`${describeValue(code, path)} failed when the app loaded it and is left out: ${error}`, {
      cause: error,
    });
    // Thrown from a task of its own: an uncaught error of the page, once the
    // script that evaluates the value (or the root whose data holds it) is
    // done.
    setTimeout(() => {
      throw failure;
    });
    return undefined;
  }
}

function languageTable() {
  if (typeof appLangs === "undefined") {
    return null;
  }
  for (const [code, path] of failedValues.splice(0)) {
    const keys = path.split(".");
    const last = keys.pop();
    let holder = appLangs[code];
    for (const key of keys) {
      holder = holder?.[key];
    }
    if (holder && typeof holder === "object") {
      delete holder[last];
    }
  }
  return appLangs;
}

export function lookUpResource(app, name) {
  const langs = languageTable();
  if (!langs) {
    return undefined;
  }
  for (const code of [app.language, app.defaultLanguage]) {
    const resources = langs[code]?.resources;
    if (resources && Object.prototype.hasOwnProperty.call(resources, name)) {
      return resources[name];
    }
  }
  return undefined;
}

// Holder (view or dialog instance, frame object) -> Map(control name ->
// {member: value before the first translation}).
const savedValues = new WeakMap();
// Holder -> the language code its controls show.
const shownLanguage = new WeakMap();

function translateControls(holder, table) {
  let saved = savedValues.get(holder);
  if (!saved) {
    saved = new Map();
    savedValues.set(holder, saved);
  }
  for (const [controlName, members] of saved) {
    const control = holder[controlName];
    if (control) {
      Object.assign(control, members);
    }
  }
  for (const [controlName, members] of Object.entries(table ?? {})) {
    const control = holder[controlName];
    if (!control || typeof control !== "object") {
      continue;
    }
    if (!saved.has(controlName)) {
      saved.set(controlName, {});
    }
    const original = saved.get(controlName);
    for (const [member, value] of Object.entries(members)) {
      if (!(member in original)) {
        original[member] = control[member];
      }
      control[member] = value;
    }
  }
}

function syncHolder(app, holder, kind, name) {
  const code = app.language;
  const shown = shownLanguage.get(holder) ?? app.defaultLanguage;
  if (shown === code) {
    return;
  }
  translateControls(holder, languageTable()?.[code]?.[kind]?.[name]);
  shownLanguage.set(holder, code);
}

// A view is created on its first visit, possibly after a switch: it catches up
// when it is shown (through app._setViewEvents).
export function syncLanguage(app, view) {
  if (view && typeof view.name === "string" && app.language) {
    syncHolder(app, view, "views", view.name);
  }
}

const sidebarOriginal = new WeakMap();

function translateSidebar(app) {
  const sidebar = app.sidebar;
  if (!sidebar) {
    return;
  }
  if (!sidebarOriginal.has(sidebar)) {
    sidebarOriginal.set(sidebar, { header: sidebar.header, imageUrl: sidebar.imageUrl, items: sidebar.items });
  }
  const original = sidebarOriginal.get(sidebar);
  const translated = app.language === app.defaultLanguage ? {} : languageTable()?.[app.language]?.sidebar;
  Object.assign(sidebar, original, translated ?? {});
}

export function switchLanguage(app) {
  const name = languageTable()?.[app.language]?.language?.name;
  if (name) {
    app.languageName = name;
  }
  translateSidebar(app);
  for (const view of Object.values(getLoadedViews())) {
    syncHolder(app, view, "views", view.name);
  }
  for (const dialog of Object.values(getLoadedDialogs())) {
    syncHolder(app, dialog, "views", dialog.name);
  }
  for (const [name, frame] of Object.entries(state.frames)) {
    syncHolder(app, frame, "frames", name);
  }
}
