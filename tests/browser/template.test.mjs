// The staged app template: every placeholder the compiler fills is where the
// compiler looks for it, and the template as a compile starts from (the run-
// time, theme and layout linked, every other placeholder left as it is) runs
// in Chromium without a console error or a failed request.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { copyTemplate, launchBrowser, programDir, withApp } from "./harness.mjs";

const INDEX_PLACEHOLDERS = [
  "<!-- BUILDER_JS -->",
  "THEME_COLOR",
  "<!-- USER_METATAGS -->",
  "APP_THEME",
  "APP_STYLE",
  "<!-- DIALOGS -->",
  "<!-- USER_STYLES -->",
  "<!-- USER_SCRIPTS -->",
  "<!-- PROGRESSIVE_WEBAPP -->",
];

const APP_EVENT_PLACEHOLDERS = [
  "JAVASCRIPT_ERROR", "RENDER_ERROR", "MOUNTED", "CREATED", "INSTANCED", "VIEW_CHANGE", "DOM_READY",
  "DEVICE_READY", "BATTERY_STATUS", "BATTERY_LOW", "BATTERY_CRITICAL", "PAUSE", "RESUME", "BACK_BUTTON",
  "VOLUME_UP_BUTTON", "VOLUME_DOWN_BUTTON", "RESIZE", "MESSAGE", "CONTEXT_MENU", "ONLINE", "OFFLINE",
  "CLICK", "DOUBLE_CLICK", "ORIENTATION_CHANGE", "KEY_UP", "KEY_DOWN", "MOUSE_UP", "MOUSE_DOWN",
  "MOUSE_MOVE", "SWIPE_RIGHT", "SWIPE_LEFT", "SIDEBAR_ITEM_CLICK", "SIDEBAR_HEADER_CLICK", "COLOR_SCHEME_CHANGE",
].map((name) => `//__APP_${name}_EVENT__`);

const APP_SCRIPT_PLACEHOLDERS = [
  "//__APP_DATA__",
  ...APP_EVENT_PLACEHOLDERS,
  "//__APP_BACK_BUTTON_EVENT_ATTACH__",
  "//__APP_VOLUME_UP_EVENT_ATTACH__",
  "//__APP_VOLUME_DOWN_EVENT_ATTACH__",
  "//__APP_USER_FUNCTIONS__",
  "//__APP_PLUGINS_OBJECTS__",
  "//__APP_PLUGINS_COMPONENTS__",
  "//__APP_ROUTES__",
  "//__APP_VIEWS_NAMES",
  "//__APP_FRAMES__",
  "//__APP_FRAMES_NAMES",
  "//__APP_VIEWS__",
  "//__APP_DIALOGS_NAMES",
  "//__APP_DIALOGS__",
  "//__CORDOVA_PLUGINS_OBJECTS__",
  "//__CAPACITOR_PLUGINS_OBJECTS__",
];

// The compiler fills these at their first occurrence only (case compared).
const FIRST_ONLY = ["//__APP_FRAMES__", "//__APP_FRAMES_NAMES", "//__APP_VIEWS__", "//__APP_DIALOGS__"];

const templateFile = (...parts) => path.join(programDir(), "Template", "www", ...parts);

function occurrences(text, needle, ignoreCase) {
  const haystack = ignoreCase ? text.toLowerCase() : text;
  return haystack.split(ignoreCase ? needle.toLowerCase() : needle).length - 1;
}

describe("template files", () => {
  test("index.html holds each of its placeholders", async () => {
    const html = await fs.readFile(templateFile("index.html"), "utf8");
    for (const placeholder of INDEX_PLACEHOLDERS) {
      assert.ok(html.includes(placeholder), `index.html lacks ${placeholder}`);
    }
    // The theme link is the one the run-time switches when the app changes theme.
    assert.match(html, /<link id="app-theme"[^>]* href="app\/styles\/APP_THEME\.css">/);
  });

  test("app.js holds each of its placeholders once, on a line of its own", async () => {
    const script = await fs.readFile(templateFile("app", "scripts", "app.js"), "utf8");
    const lines = script.split(/\r\n|\r|\n/);
    assert.equal(APP_EVENT_PLACEHOLDERS.length, 34);
    for (const placeholder of APP_SCRIPT_PLACEHOLDERS) {
      // The placeholders the compiler replaces ignoring case must not hide in
      // other text either (a comment spelling one out would be filled too).
      const count = FIRST_ONLY.includes(placeholder)
        ? occurrences(script, placeholder, false)
        : occurrences(script, placeholder, true);
      assert.equal(count, 1, `${placeholder} occurs ${count} times`);
      assert.ok(lines.includes(placeholder), `${placeholder} is not on a line of its own`);
    }
  });

  test("the plug-in files start empty and both run-time builds are staged", async () => {
    assert.equal((await fs.readFile(templateFile("app", "scripts", "pluginscomps.js"))).length, 0);
    assert.equal((await fs.readFile(templateFile("app", "styles", "pluginscomps.css"))).length, 0);
    for (const builder of ["builder.min.js", "builder.debug.min.js"]) {
      const text = await fs.readFile(templateFile("app", "scripts", builder), "utf8");
      assert.match(text, /KovComponents/, `${builder} is not the run-time`);
    }
    const debug = await fs.readFile(templateFile("app", "scripts", "builder.debug.min.js"), "utf8");
    assert.match(debug, /sourceMappingURL=data:application\/json;base64,/);
    for (const folder of ["styles", "scripts", "images", "files"]) {
      assert.ok((await fs.stat(templateFile("app", folder))).isDirectory(), `missing app/${folder}`);
    }
    const minimizer = await fs.stat(path.join(programDir(), "Binaries", "Minimizer", "esbuild"));
    assert.ok(minimizer.mode & 0o100, "the minimizer's esbuild is not executable");
  });
});

describe("template in the browser", () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  for (const builder of ["builder.min.js", "builder.debug.min.js"]) {
    test(`mounts an empty app with ${builder}, every other placeholder unfilled`, async () => {
      const www = await copyTemplate({ builder });
      await withApp(browser, www, async ({ page }) => {
        const state = await page.evaluate(() => ({
          app: typeof app,
          sameApp: app === globalThis.app,
          router: typeof app.$router?.push,
          views: Object.keys(app._getLoadedViews()),
          routerViewLeft: document.querySelectorAll("router-view").length,
          lang: document.documentElement.lang,
          dir: document.documentElement.dir,
        }));
        assert.deepEqual(state, {
          app: "object",
          sameApp: true,
          router: "function",
          views: [],
          routerViewLeft: 0,
          lang: "en",
          dir: "ltr",
        });
        // The theme sheet is the program's default theme.
        const font = await page.evaluate(() => getComputedStyle(document.body).getPropertyValue("--bs-body-font-family"));
        assert.notEqual(font.trim(), "");
      });
    });
  }

  test("the fixed layout links its own style sheet", async () => {
    const www = await copyTemplate({ style: "fixed" });
    await withApp(browser, www, async ({ page }) => {
      const href = await page.evaluate(() => document.getElementById("app-layout").sheet?.href ?? "");
      assert.match(href, /app\/styles\/fixed\.css$/);
    });
  });
});
