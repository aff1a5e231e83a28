// Controls of one name in several documents of one page, compiled by the
// staged command-line compiler and run in Chromium: the view Main, the frame
// Panel shown on it and the dialog Ask each hold radio1 (in a group of the
// document's own) and radio2 (in none), checkbox1, switch1, a navigation bar
// navbar1, label1 naming checkbox1, and label2 naming the text input text1
// (tests/data/documents). Names are unique only in their
// document, so a label, a toggle or anything else that points at a control
// of its own document by an id made from the name alone pointed at the first
// control of that name in the page: a click on the dialog's checkbox text
// checked the view's checkbox. Every click here must change its own
// document's control and nothing else.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, withApp } from "./harness.mjs";

const PROJECT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "data", "documents", "Documents.kov");

// Where each document's controls are found: the selector of a control's
// element (a frame's controls carry the class <frame>-<name>, their ids a
// random suffix), the script object's holder, and the radio group.
const DOCUMENTS = {
  Main: { at: (name) => `#Main #${name}`, loaded: "_getLoadedViews", group: "mainGroup" },
  Panel: { at: (name) => `#panel .Panel-${name}`, loaded: "_getLoadedFrames", group: "panelGroup" },
  Ask: { at: (name) => `#Ask #${name}`, loaded: "_getLoadedDialogs", group: "askGroup" },
};

// What the page holds, read through the script objects (and, for the
// navigation bars, from what each one shows).
async function pageState(page) {
  const documents = Object.entries(DOCUMENTS).map(([name, where]) => ({
    name,
    loaded: where.loaded,
    group: where.group,
    navbar: where.at("navbar1"),
    radio2: where.at("radio2"),
  }));
  return page.evaluate((documents) => {
    const state = { changes: app.changes ?? [] };
    for (const { name, loaded, group, navbar, radio2 } of documents) {
      const holder = app[loaded]()[name];
      state[name] = {
        radio1: app[group] === name,
        // A button of no group keeps its choice to itself.
        radio2: document.querySelector(radio2).querySelector("input").checked,
        checkbox1: holder.checkbox1.value,
        switch1: holder.switch1.value,
        navbarOpen: document.querySelector(navbar).querySelector(".navbar-collapse").classList.contains("show"),
      };
    }
    return state;
  }, documents);
}

function initialState() {
  const state = { changes: [] };
  for (const name of Object.keys(DOCUMENTS)) {
    state[name] = { radio1: false, radio2: false, checkbox1: false, switch1: false, navbarOpen: false };
  }
  return state;
}

// The clicks a person makes in one document, and what each must change
// there (and nowhere else): the text of each check control, the label that
// names checkbox1, the navigation bar's toggle.
const CLICKS = [
  { what: "the radio button's text", selector: (at) => `${at("radio1")} label`, change: (s, d) => { s[d].radio1 = true; s.changes.push(`${d}.radio1`); } },
  { what: "the text of the radio button of no group", selector: (at) => `${at("radio2")} label`, change: (s, d) => { s[d].radio2 = true; s.changes.push(`${d}.radio2`); } },
  { what: "the checkbox's text", selector: (at) => `${at("checkbox1")} label`, change: (s, d) => { s[d].checkbox1 = true; s.changes.push(`${d}.checkbox1`); } },
  { what: "the switch's text", selector: (at) => `${at("switch1")} label`, change: (s, d) => { s[d].switch1 = true; s.changes.push(`${d}.switch1`); } },
  { what: "the label naming checkbox1", selector: (at) => at("label1"), change: (s, d) => { s[d].checkbox1 = false; s.changes.push(`${d}.checkbox1`); } },
  { what: "the navigation bar's toggle", selector: (at) => `${at("navbar1")} .navbar-toggler`, change: (s, d) => { s[d].navbarOpen = true; }, settled: (at) => `${at("navbar1")} .navbar-collapse.show` },
];

let browser;
let www;
before(async () => {
  browser = await launchBrowser();
  www = await compileProject(PROJECT);
});
after(async () => {
  await browser?.close();
});

describe("controls of one name in a view, a frame on it and a dialog", () => {
  test("each click changes its own document's control and nothing else", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForFunction(() => app.$route?.name === "Main" && document.querySelector("#panel .Panel-radio1"));
      const expected = initialState();
      assert.deepEqual(await pageState(page), expected);
      for (const [name, where] of Object.entries(DOCUMENTS)) {
        if (name === "Ask") {
          await page.evaluate(() => app._getLoadedDialogs().Ask.show());
          await page.locator("#Ask.modal.show").waitFor();
        }
        for (const click of CLICKS) {
          await page.locator(click.selector(where.at)).click();
          click.change(expected, name);
          if (click.settled) {
            await page.locator(click.settled(where.at)).waitFor();
          }
          assert.deepEqual(await pageState(page), expected, `${click.what} of ${name}`);
        }
      }
    });
  });

  test("a label naming a text input focuses its own document's, and one naming an id that element", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForFunction(() => app.$route?.name === "Main" && document.querySelector("#panel .Panel-label2"));
      const focusedIs = (selector) => page.evaluate((target) => document.activeElement === document.querySelector(target), selector);
      await page.locator("#Main #label3").click();
      assert.equal(await focusedIs("#freeField"), true, "an element of an Html control, by its id");
      for (const [name, where] of Object.entries(DOCUMENTS)) {
        if (name === "Ask") {
          await page.evaluate(() => app._getLoadedDialogs().Ask.show());
          await page.locator("#Ask.modal.show").waitFor();
        }
        await page.locator(where.at("label2")).click();
        assert.equal(await focusedIs(where.at("text1")), true, `the label of ${name}`);
      }
    });
  });
});
