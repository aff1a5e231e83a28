// A rich view end to end (tests/data/richview): nested containers, a frame
// control showing a frame, a visual and a non-visual control of a small
// plug-in (tests/data/pluginscompile/plugins/Testware/Gauge, installed in the
// compile's user plug-ins folder) and texts in English, French and German.
// Compiled by the staged command-line compiler and run in Chromium: no
// console error or failed request, the plug-in controls render and run their
// event code, and switching app.language changes every translated text,
// inside containers and frames too, and back.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, timersDue, withApp } from "./harness.mjs";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const PROJECT = path.resolve(HERE, "..", "data", "richview", "RichView.kov");
const GAUGE_PLUGIN = path.resolve(HERE, "..", "data", "pluginscompile", "plugins", "Testware", "Gauge");

// The texts the page shows, found through the elements' ids (a frame's
// controls carry their frame's class instead, their ids a random suffix).
function shownTexts(page) {
  return page.evaluate(() => {
    const text = (selector) => document.querySelector(selector)?.textContent.trim();
    return {
      title: text("#title .kov-label-text"),
      outerLabel: text("#outer #outerLabel .kov-label-text"),
      innerButton: text("#outer #inner #innerButton .kov-push-button-text"),
      gauge: text("#gauge1 .test-gauge-caption"),
      frameLabel: text("#infoFrame .Info-infoLabel .kov-label-text"),
      frameGauge: text("#infoFrame .Info-frameGauge .test-gauge-caption"),
    };
  });
}

const TEXTS = {
  en: {
    title: "Welcome",
    outerLabel: "Outside",
    innerButton: "Press",
    gauge: "Level",
    frameLabel: "Information",
    frameGauge: "Frame level",
  },
  fr: {
    title: "Bienvenue",
    outerLabel: "Dehors",
    innerButton: "Appuyer",
    gauge: "Niveau",
    frameLabel: "Renseignements",
    frameGauge: "Niveau du cadre",
  },
  de: {
    title: "Willkommen",
    outerLabel: "Draußen",
    innerButton: "Drücken",
    gauge: "Stufe",
    frameLabel: "Auskunft",
    frameGauge: "Rahmenstufe",
  },
};

describe("a rich view", () => {
  let browser;
  let www;
  before(async () => {
    browser = await launchBrowser();
    www = await compileProject(PROJECT, [], { plugins: [GAUGE_PLUGIN] });
  });
  after(async () => {
    await browser?.close();
  });

  test("renders its plug-in controls and runs their code", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForSelector("#gauge1.test-gauge", { state: "visible" });
      const gauge = await page.evaluate(() => {
        const element = document.getElementById("gauge1");
        return {
          large: element.classList.contains("test-gauge-large"),
          icon: element.querySelector(".test-gauge-caption i")?.className,
          value: element.querySelector(".test-gauge-value")?.textContent,
          width: element.querySelector(".test-gauge-bar").style.width,
          marks: [...element.querySelectorAll(".test-gauge-mark")].map((mark) => mark.textContent),
          styled: getComputedStyle(element).display,
        };
      });
      assert.deepEqual(gauge, {
        large: true,
        icon: "bi bi-speedometer",
        value: "40",
        width: "40%",
        marks: ["low", "high"],
        styled: "flex",
      });
      // The frame's gauge, bound through the frame control.
      assert.equal(
        await page.evaluate(() => document.querySelector("#infoFrame .Info-frameGauge .test-gauge-value")?.textContent),
        "70",
      );

      // A click raises the level through v-model and runs the change code.
      await page.click("#gauge1");
      await page.waitForFunction(() => document.querySelector("#status .kov-label-text")?.textContent === "Level 50");
      assert.equal(await page.evaluate(() => document.querySelector("#gauge1 .test-gauge-value").textContent), "50");
      assert.equal(await page.evaluate(() => app._getLoadedViews().Home.gauge1.value), 50);
      // A method of the plug-in's methods file, with its self.
      assert.equal(await page.evaluate(() => app._getLoadedViews().Home.gauge1.setLevel(250)), 100);
      await page.waitForFunction(() => document.querySelector("#gauge1 .test-gauge-value")?.textContent === "100");

      // The non-visual control ticks until its own code turns it off.
      await page.waitForFunction(() => app._getLoadedViews().Home.ticker1.enabled === false);
      // A fourth tick would be due within a period of the third.
      const period = Number(await page.evaluate(() => app._getLoadedViews().Home.ticker1.interval));
      assert.ok(period > 0, `the ticker's period: ${period}`);
      await timersDue(page, period);
      assert.equal(await page.evaluate(() => app._getLoadedViews().Home.ticker1.ticks), 3);
      assert.equal(await page.evaluate(() => document.querySelectorAll("test-ticker, .test-ticker").length), 1);
    });
  });

  test("switches the texts with app.language", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForSelector("#gauge1.test-gauge", { state: "visible" });
      assert.deepEqual(await shownTexts(page), TEXTS.en);

      for (const code of ["fr", "de", "en", "fr"]) {
        await page.evaluate((language) => {
          app.language = language;
        }, code);
        await page.waitForFunction(
          (title) => document.querySelector("#title .kov-label-text")?.textContent.trim() === title,
          TEXTS[code].title,
        );
        assert.deepEqual(await shownTexts(page), TEXTS[code], code);
      }
      // Resources follow the language too.
      await page.click("#innerButton");
      await page.waitForFunction(() => document.querySelector("#status .kov-label-text")?.textContent === "Bonjour");
      assert.equal(await page.evaluate(() => app.languageName), "Français");
    });
  });
});
