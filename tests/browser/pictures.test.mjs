// Two pictures of the same file name from different folders (tests/data/
// pictures: left/logo.png, red, shown by one image button; right/logo.png,
// green and larger, shown by another image button and an image), compiled by
// the staged command-line compiler and run in Chromium: each control loads
// its own picture, from a name of its own in the app.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, withApp } from "./harness.mjs";

const PROJECT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "data", "pictures", "Pictures.kov");

describe("pictures of the same file name from different folders", () => {
  let browser;
  let www;
  before(async () => {
    browser = await launchBrowser();
    www = await compileProject(PROJECT);
  });
  after(async () => {
    await browser?.close();
  });

  test("each control shows its own", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForFunction(() => document.querySelectorAll("#Main img").length === 3);
      const pictures = await page.evaluate(async () => {
        const seen = {};
        for (const id of ["leftButton", "rightButton", "rightImage"]) {
          const element = document.getElementById(id);
          const img = element.tagName === "IMG" ? element : element.querySelector("img");
          await img.decode();
          const canvas = document.createElement("canvas");
          canvas.width = img.naturalWidth;
          canvas.height = img.naturalHeight;
          const context = canvas.getContext("2d");
          context.drawImage(img, 0, 0);
          const [red, green, blue] = context.getImageData(1, 1, 1, 1).data;
          seen[id] = { src: img.getAttribute("src"), size: img.naturalWidth, colour: [red, green, blue] };
        }
        return seen;
      });
      assert.deepEqual(pictures.leftButton, { src: "app/images/logo.png", size: 4, colour: [255, 0, 0] });
      assert.match(pictures.rightButton.src, /^app\/images\/logo-[0-9a-f]{8}\.png$/);
      assert.deepEqual(pictures.rightButton, { src: pictures.rightButton.src, size: 6, colour: [0, 128, 0] });
      assert.deepEqual(pictures.rightImage, pictures.rightButton);
    });
  });
});
