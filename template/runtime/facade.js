// The global `app`: one stable object for the whole life of the page.
//
// Generated code names `app` in places that run at different times: frame
// objects and plug-in objects while app.js is still being evaluated (before any
// Vue instance exists), event handlers long after the mount. A reference taken
// early must keep working later, so `app` is a proxy that forwards every
// access to the root instance once it exists and, until then, to a holding
// object. Members assigned to `app` before the root exists move onto the root
// when it is created (see adoptEarlyMembers).
import { state } from "./appstate.js";
import { rootMethods } from "./rootmethods.js";

// Before the root exists `app` already offers the run-time's own methods.
const early = Object.create(rootMethods);

function target() {
  return state.root ?? early;
}

export const app = new Proxy(
  {},
  {
    get(_, key) {
      // Vue asks these flags of every value it meets; `app` must never be
      // wrapped in a reactive proxy, nor be taken for a ref.
      if (typeof key === "string" && key.startsWith("__v_")) {
        return key === "__v_skip" ? true : undefined;
      }
      return Reflect.get(target(), key);
    },
    set(_, key, value) {
      if (state.root) {
        return Reflect.set(state.root, key, value);
      }
      early[key] = value;
      return true;
    },
    has(_, key) {
      return Reflect.has(target(), key);
    },
    deleteProperty(_, key) {
      return Reflect.deleteProperty(target(), key);
    },
  },
);

// Called by the root's created hook, once its data exists: members set on
// `app` before that moment join the root unless the app's data defines them.
export function adoptEarlyMembers(root) {
  for (const key of Object.keys(early)) {
    if (!(key in root)) {
      root[key] = early[key];
    }
    delete early[key];
  }
}
