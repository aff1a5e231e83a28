// Loads compiled apps in Chromium and fails on any problem a page reports
// (see harness.mjs: console errors and warnings, uncaught errors, failed
// requests). Each app is served, must mount, and every view of its router is
// shown once through its address, as a link or a reload reaches it, so that
// each view's template is compiled and its events run. An element that no
// component rendered (its custom tag still in the page: a control shown by
// nothing, of which the framework's release build says nothing) fails too.
//
//   node loadapps.mjs <www folder> [<www folder> ...]
//   node loadapps.mjs < folders   (one a line, read once the browser is up:
//                                  a caller starts it before its apps exist)
//
// Prints "ok <folder>" or "FAILED <folder>" with the page's problems for
// each, and ends with status 1 when any failed.
import { launchBrowser, withApp } from "../harness.mjs";

let folders = process.argv.slice(2);
const browser = await launchBrowser();
if (!folders.length) {
  let text = "";
  for await (const chunk of process.stdin) text += chunk;
  folders = text.split("\n").filter((line) => line.length);
}
// One page per app, all at once: each app has its own server and page, and
// the browser's time is that of the slowest rather than the sum.
async function load(folder) {
  try {
    await withApp(browser, folder, async ({ page }) => {
      const names = await page.evaluate(() =>
        app.$router
          .getRoutes()
          .map((route) => route.name)
          .filter((name) => typeof name === "string"),
      );
      for (const name of names) {
        await page.evaluate((view) => (location.hash = "#/" + encodeURI(view)), name);
        try {
          await page.waitForFunction((view) => app.$router.currentRoute.value.name === view, name);
        } catch {
          throw new Error(`The address of the view ${name} shows ${await page.evaluate(() => location.hash)}`);
        }
        const unrendered = await page.evaluate(() =>
          [...document.querySelectorAll("*")]
            .map((element) => element.localName)
            .filter((tag) => tag.includes("-") && !customElements.get(tag)),
        );
        if (unrendered.length) {
          throw new Error(`The view ${name} holds elements no component rendered: ${unrendered.join(", ")}`);
        }
      }
    });
    return `ok ${folder}`;
  } catch (error) {
    return `FAILED ${folder}\n${error.message}`;
  }
}
let results;
try {
  results = await Promise.all(folders.map(load));
} finally {
  await browser.close();
}
for (const result of results) console.log(result);
process.exit(results.some((result) => result.startsWith("FAILED")) ? 1 : 0);
