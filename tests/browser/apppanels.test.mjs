// What the functions, resources and languages panels write reaches the
// compiled app: tests/data/apppanels/app is the project those panels save
// in the environment's own test (its user function, resource and
// translation records are compared there with what the panels write).
// Compiled by the staged command-line compiler and run in Chromium: the
// function is a member of app, the resource is read by name, and switching
// app.language translates the label and the resource.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, withApp } from "./harness.mjs";

const PROJECT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "data", "apppanels", "app", "Panels.kov");

describe("records of the app panels in the compiled app", () => {
  let browser;
  let www;
  before(async () => {
    browser = await launchBrowser();
    www = await compileProject(PROJECT);
  });
  after(async () => {
    await browser?.close();
  });

  test("one function, one resource and one language switch", async () => {
    await withApp(browser, www, async ({ page }) => {
      const title = () => document.querySelector("#Title .kov-label-text")?.textContent.trim();
      await page.waitForFunction(title);
      assert.equal(await page.evaluate(title), "Hello");
      assert.equal(await page.evaluate(() => app.greet("Ann")), "Hello, Ann!");
      assert.equal(await page.evaluate(() => app.resource("farewell")), "Goodbye");

      await page.evaluate(() => {
        app.language = "es";
      });
      await page.waitForFunction((text) => document.querySelector("#Title .kov-label-text")?.textContent.trim() === text, "Hola");
      assert.equal(await page.evaluate(() => app.resource("farewell")), "Adiós");
      assert.equal(await page.evaluate(() => app.languageName), "Spanish");

      await page.evaluate(() => {
        app.language = "en";
      });
      await page.waitForFunction((text) => document.querySelector("#Title .kov-label-text")?.textContent.trim() === text, "Hello");
      assert.equal(await page.evaluate(() => app.resource("farewell")), "Goodbye");
    });
  });
});
