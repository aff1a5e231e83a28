// The page-wide settings that follow the app data: language and text
// direction of the document, the theme style sheet.

// The app data carries the direction as the project stores it, in any letter
// case; the compiler links the right-to-left theme sheet for every case of
// "rtl", and the page direction must agree with that sheet.
function isRightToLeft(app) {
  return String(app.textDirection).toLowerCase() === "rtl";
}

export function applyDocumentSettings(app) {
  const page = document.documentElement;
  page.lang = app.language || "";
  page.dir = isRightToLeft(app) ? "rtl" : "ltr";
  if (!document.title && app.name) {
    document.title = app.name;
  }
}

// The compiler links the start theme as <link id="app-theme">; switching the
// app's `theme` (one of its `themes`, all copied next to it) points that link at
// the other file, in its right-to-left form for a right-to-left app.
export function applyTheme(app) {
  const link = document.getElementById("app-theme");
  if (!link || !app.theme) {
    return;
  }
  const suffix = isRightToLeft(app) ? ".rtl" : "";
  const href = `app/styles/${String(app.theme).toLowerCase()}${suffix}.css`;
  if (link.getAttribute("href") !== href) {
    link.setAttribute("href", href);
  }
}
