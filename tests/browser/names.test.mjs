// Names that are JavaScript identifiers and hold a "$" (tests/data/names: the
// start view Start$, the frame Side$ shown through a frame control, the
// controls about$Title and note$). Compiled by the staged command-line
// compiler and run in Chromium: the start view renders and every style rule
// of those units and controls applies. A bare "$" in a selector would make
// the browser drop the rule, so the control would lose its designed box.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, withApp } from "./harness.mjs";

const PROJECT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "data", "names", "Names.kov");

describe("names with a dollar sign", () => {
  let browser;
  let www;
  before(async () => {
    browser = await launchBrowser();
    www = await compileProject(PROJECT);
  });
  after(async () => {
    await browser?.close();
  });

  test("keep the style rules of their views, frames and controls", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForFunction(() => document.getElementById("about$Title") !== null, null, { timeout: 5000 });
      const styles = await page.evaluate(() => {
        const style = (element) => {
          const computed = getComputedStyle(element);
          return { position: computed.position, color: computed.color };
        };
        return {
          view: getComputedStyle(document.getElementById("Start$")).backgroundColor,
          control: style(document.getElementById("about$Title")),
          frameControl: style(document.getElementsByClassName("Side$-note$")[0]),
        };
      });
      assert.deepEqual(styles, {
        view: "rgb(0, 128, 0)",
        control: { position: "absolute", color: "rgb(255, 0, 0)" },
        frameControl: { position: "absolute", color: "rgb(0, 0, 255)" },
      });
    });
  });
});
