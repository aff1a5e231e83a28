// The bundled example, compiled by the staged command-line compiler as a user
// would (release and debug builds), served over HTTP on 127.0.0.1 and run in
// Chromium: no console error or failed request, the DomReady app event ran,
// a user function answers through the global app, and both the theme and the
// app's own style sheet are applied.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, withApp } from "./harness.mjs";

const HELLO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "examples", "Hello", "Hello.kov");

describe("the bundled example", () => {
  let browser;
  const builds = {};
  before(async () => {
    browser = await launchBrowser();
    builds.release = await compileProject(HELLO);
    builds.debug = await compileProject(HELLO, ["/debug"]);
  });
  after(async () => {
    await browser?.close();
  });

  for (const kind of ["release", "debug"]) {
    test(`runs as a ${kind} build`, async () => {
      await withApp(browser, builds[kind], async ({ page }) => {
        await page.waitForFunction(() => window.app?.domReadyRan === true);
        assert.equal(await page.evaluate(() => app.greet("Ann")), "Hello, Ann!");
        assert.equal(await page.evaluate(() => app.greet("  ")), "Hello, stranger!");

        const styles = await page.evaluate(() => ({
          theme: document.getElementById("app-theme")?.getAttribute("href"),
          // A variable only the Bootstrap theme sheet defines.
          themeBlue: getComputedStyle(document.documentElement).getPropertyValue("--bs-blue").trim(),
          // The app's own style, from the project file.
          background: getComputedStyle(document.body).backgroundColor,
          builder: [...document.scripts].map((s) => s.getAttribute("src")).find((s) => s?.includes("builder")),
        }));
        assert.equal(styles.theme, "app/styles/default.css");
        assert.equal(styles.themeBlue, "#0d6efd");
        assert.equal(styles.background, "rgb(244, 243, 255)");
        assert.equal(styles.builder, kind === "debug" ? "app/scripts/builder.debug.min.js" : "app/scripts/builder.min.js");
      });
    });
  }
});
