// The Bootstrap classes of the designer's size, kind and image fit words, as
// the control components put them on their elements.

// "sm" and "lg" give `${prefix}-sm` and `${prefix}-lg`; any other size none.
export function sizeClass(prefix, size) {
  return size === "sm" || size === "lg" ? `${prefix}-${size}` : "";
}

// A kind ("primary", "danger" ...) gives `${prefix}-${kind}`; no kind, or
// the word "none", gives none.
export function kindClass(prefix, kind) {
  return kind && kind !== "none" ? `${prefix}-${kind}` : "";
}

// The classes of a form field (prefix "form-control" or "form-select"): its
// size, `extra`, and the pill shape when the control is `pilled`.
export function fieldClasses(prefix, control, extra = "") {
  return [sizeClass(prefix, control.size), extra, { "rounded-pill": control.pilled }];
}

// The object-fit utility class of an image fit word of the designer
// ("cover", "contain", "fill", "none", "scale").
export function fitClass(imageFit) {
  return imageFit ? `object-fit-${imageFit}` : "";
}
