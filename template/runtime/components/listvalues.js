// Helpers of the control components whose members hold lists (items,
// sources) or whose handlers take more than the DOM event.

// The list a member holds. The compiler writes such members as arrays; app
// code may also assign the JSON text of one, as the designer stores it.
// Anything else is an empty list, so that a bad value shows nothing rather
// than stopping the view.
export function listOf(value) {
  if (Array.isArray(value)) {
    return value;
  }
  if (typeof value === "string" && value.trim() !== "") {
    try {
      const parsed = JSON.parse(value);
      return Array.isArray(parsed) ? parsed : [];
    } catch {
      return [];
    }
  }
  return [];
}

export function isEntry(value) {
  return value !== null && typeof value === "object";
}

// Runs the script object's handler member `member` with `args`, the script
// object itself as `this` (as KovControl.callHandler does for DOM events).
export function runHandler(vm, member, ...args) {
  return vm.runMember(member, ...args);
}

// Runs itemClickHandler(event, item, ...position) for a click on an entry of
// a list (dropdown, navigation bar); a disabled entry does nothing, not even
// follow its link.
export function clickItem(vm, event, item, ...position) {
  if (item.disabled === true) {
    event.preventDefault();
    return;
  }
  runHandler(vm, "itemClickHandler", event, item, ...position);
}
