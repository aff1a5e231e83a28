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
import { Vue } from "./vendor.js";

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

// What was thrown, as a text: a thrown value may itself fail to become one
// (a Symbol, an object whose toString throws).
function describeError(error) {
  try {
    return String(error);
  } catch {
    return "a value that cannot be shown as a text";
  }
}

// Reports a value of the table by name as an uncaught error of the page (so
// the app's JavascriptError event hears of it), from a task of its own: once
// the script, the root or the switch that met it is done.
function reportLeftOut(code, path, happened, error) {
  const failure = new Error(
    `${describeValue(code, path)} failed when the app ${happened} it and is left out: ${describeError(error)}`,
    { cause: error },
  );
  setTimeout(() => {
    throw failure;
  });
}

// A value of the language table that is no literal, as the compiler writes
// it (`KovApp.languageValue(code, path, () => (value))`): evaluated at once,
// where the table (or app.js, for the app's own sidebar items) is evaluated.
// One that throws costs itself alone: it is reported by name and left out of
// the table, so that a translation falls back on the app's own language;
// every other value and language loads.
export function languageValue(code, path, make) {
  try {
    return make();
  } catch (error) {
    failedValues.push([String(code), String(path)]);
    reportLeftOut(String(code), String(path), "loaded", error);
    return undefined;
  }
}

// How many members and items a value is read for at most: a value past it
// is taken as read (a reading without end is no failure of the value's).
const READ_LIMIT = 100000;

// Reads a value whole, as the views read it: every item of a list and every
// member of a plain object or array, to any depth (a Proxy's traps and the
// getters run), and every text as a view shows it (Vue's toDisplayString:
// JSON for a plain object or array, where a BigInt or a cycle fails). An
// array is a list, whose items' members are each shown as a text; anything
// else is shown itself. Throws what the reading throws.
function readWhole(value) {
  let budget = READ_LIMIT;
  const isPlain = (item) => {
    if (Array.isArray(item)) {
      return true;
    }
    const prototype = Object.getPrototypeOf(item);
    return prototype === Object.prototype || prototype === null;
  };
  const walked = new Set();
  const walk = (item) => {
    if (item === null || typeof item !== "object" || walked.has(item) || budget <= 0 || !isPlain(item)) {
      return;
    }
    walked.add(item);
    if (Array.isArray(item)) {
      const length = item.length;
      for (let index = 0; index < length && budget > 0; index += 1) {
        budget -= 1;
        walk(item[index]);
      }
      return;
    }
    for (const key of Object.keys(item)) {
      if (budget <= 0) {
        return;
      }
      budget -= 1;
      walk(item[key]);
    }
  };
  const listed = new Set();
  const show = (item) => {
    if (!Array.isArray(item)) {
      Vue.toDisplayString(item);
      return;
    }
    if (listed.has(item)) {
      return;
    }
    listed.add(item);
    const length = item.length;
    for (let index = 0; index < length && budget > 0; index += 1) {
      budget -= 1;
      const entry = item[index];
      if (Array.isArray(entry)) {
        show(entry);
      } else if (entry !== null && typeof entry === "object") {
        for (const key of Object.keys(entry)) {
          budget -= 1;
          show(entry[key]);
        }
      }
    }
  };
  walk(value);
  show(value);
}

// The member key of holder, a value of the language table at path (its
// views' members, the sidebar's items) or of the app's own data, read
// whole where the run-time takes it into a view. One that throws there is
// reported by name and removed from holder, once; false for it.
function takeValue(code, path, holder, key) {
  try {
    readWhole(holder[key]);
    return true;
  } catch (error) {
    try {
      delete holder[key];
    } catch {
      // A holder of the app's own data keeps the member; the caller puts
      // another value there.
    }
    reportLeftOut(code, path, "read", error);
    return false;
  }
}

// The app's own sidebar items, from the root's data as app.js wrote it:
// read before the first view shows them. Items that throw when read are
// reported and the sidebar goes without them.
export function takeOwnSidebar(app) {
  const sidebar = app.sidebar;
  if (sidebar && typeof sidebar === "object" && !takeValue(app.defaultLanguage, "sidebar.items", sidebar, "items")) {
    sidebar.items = [];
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

function translateControls(holder, table, code, place) {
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
    for (const member of Object.keys(members)) {
      // A value that throws when read costs itself: the control keeps its
      // own, the rest of the view is translated.
      if (!takeValue(code, `${place}.${controlName}.${member}`, members, member)) {
        continue;
      }
      if (!(member in original)) {
        original[member] = control[member];
      }
      control[member] = members[member];
    }
  }
}

function syncHolder(app, holder, kind, name) {
  const code = app.language;
  const shown = shownLanguage.get(holder) ?? app.defaultLanguage;
  if (shown === code) {
    return;
  }
  translateControls(holder, languageTable()?.[code]?.[kind]?.[name], code, `${kind}.${name}`);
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
  if (translated && "items" in translated) {
    takeValue(app.language, "sidebar.items", translated, "items");
  }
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
