// Compiles a project with the staged command-line compiler, opens the app in
// Chromium, clicks one element and waits for a console line: how the
// environment's tests check that event code written in the editor runs in
// the compiled app. Exits 0 when the line came and the page reported no
// problem; otherwise prints what went wrong and exits 1.
//
//   node clickandlog.mjs <project.kov> <CSS selector> <expected console line>
//
// VANTARO_PROGRAM_DIR names the staged program folder (as for the tests).
import { compileProject, launchBrowser, withApp } from "../harness.mjs";

const [projectFile, selector, expected] = process.argv.slice(2);
if (!projectFile || !selector || expected === undefined) {
  console.error("usage: clickandlog.mjs <project.kov> <selector> <expected console line>");
  process.exit(2);
}

let browser;
try {
  const www = await compileProject(projectFile, ["/debug"]);
  browser = await launchBrowser();
  await withApp(browser, www, async ({ page }) => {
    const lines = [];
    page.on("console", (message) => lines.push(message.text()));
    await page.locator(selector).first().click();
    // A hang guard, not a bound: the line comes with the click.
    const end = Date.now() + 30000;
    while (!lines.includes(expected) && Date.now() < end) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    if (!lines.includes(expected)) {
      throw new Error(`no console line ${JSON.stringify(expected)} among ${JSON.stringify(lines)}`);
    }
  });
  console.log("ok");
} catch (error) {
  console.error(error.stack ?? String(error));
  process.exitCode = 1;
} finally {
  await browser?.close();
}
