// Loads compiled apps in Chromium and fails on any problem a page reports
// (see harness.mjs: console errors and warnings, uncaught errors, failed
// requests). Each app is served, must mount, and every view of its router is
// shown once through its address, as a link or a reload reaches it, so that
// each view's template is compiled and its events run. An element that no
// component rendered (its custom tag still in the page: a control shown by
// nothing, of which the framework's release build says nothing) fails too.
//
//   node loadapps.mjs <www folder> [<www folder> ...]
//
// Prints "ok <folder>" or "FAILED <folder>" with the page's problems for
// each, and ends with status 1 when any failed.
import { launchBrowser, withApp } from "../harness.mjs";

const folders = process.argv.slice(2);
const browser = await launchBrowser();
let failed = 0;
try {
  for (const folder of folders) {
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
            await page.waitForFunction((view) => app.$router.currentRoute.value.name === view, name, {
              timeout: 5000,
            });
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
      console.log(`ok ${folder}`);
    } catch (error) {
      failed++;
      console.log(`FAILED ${folder}\n${error.message}`);
    }
  }
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
