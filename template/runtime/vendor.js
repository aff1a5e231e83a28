// The vendor libraries are plain scripts that index.html loads before the
// run-time. The run-time reaches them as globals and never bundles them, so an
// app carries one copy of each and app code sees the same objects.
function vendorGlobal(name) {
  const value = globalThis[name];
  if (value === undefined) {
    throw new Error(`The app run-time needs ${name}: index.html must load it before the run-time.`);
  }
  return value;
}

export const Vue = vendorGlobal("Vue");
export const VueRouter = vendorGlobal("VueRouter");
export const jQuery = vendorGlobal("jQuery");
export const bootstrap = vendorGlobal("bootstrap");
