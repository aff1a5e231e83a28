// Controls of one name in several documents of one page, compiled by the
// staged command-line compiler and run in Chromium (tests/data/documents):
// the view Main, the frame Panel shown on it twice (frame controls panel and
// panel2) and the dialogs Ask and confirmOrder each hold radio1 (in a group
// of the document's own) and radio2 (in none), checkbox1, switch1, a
// navigation bar navbar1, label1 naming checkbox1, label2 naming the text
// input text1, and a control of every other kind under one name (audio1,
// video1, carousel1, c$1, iframe1, radio3 ...), with a button act1 whose
// code acts on its own document's controls by name. Names are unique only
// in their document, and a frame's copies share its controls' objects, so
// anything that reaches a control's element by looking its name up in the
// page reaches the first one of that name: a label, a toggle, a media
// player's or a carousel's method, a navigation bar's fold. Every click and
// every command here must change its own document's control (the copy of
// the frame it was made in) and nothing else.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, withApp } from "./harness.mjs";

const PROJECT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "data", "documents", "Documents.kov");

// A name as a CSS identifier ("c$1" is c\$1).
const css = (name) => name.replace(/[^A-Za-z0-9_-]/g, (c) => `\\${c}`);

// Where each document's controls are found: the selector of a control's
// element (a frame's controls carry the class <frame>-<name>, their ids a
// random suffix), the script object's holder, the radio group, and whether
// it is a dialog (opened for its clicks).
const DOCUMENTS = {
  Main: { at: (name) => `#Main #${css(name)}`, loaded: "_getLoadedViews", group: "mainGroup" },
  Panel: { at: (name) => `#panel .Panel-${css(name)}`, loaded: "_getLoadedFrames", group: "panelGroup" },
  Ask: { at: (name) => `#Ask #${css(name)}`, loaded: "_getLoadedDialogs", group: "askGroup", dialog: true },
  confirmOrder: { at: (name) => `#confirmOrder #${css(name)}`, loaded: "_getLoadedDialogs", group: "orderGroup", dialog: true },
};

// Every place a control of the documents' names is shown: the view, each
// copy of the frame, each dialog; `document` is whose controls it shows.
const COPIES = {
  Main: { document: "Main", at: DOCUMENTS.Main.at },
  panel: { document: "Panel", at: DOCUMENTS.Panel.at },
  panel2: { document: "Panel", at: (name) => `#panel2 .Panel-${css(name)}` },
  Ask: { document: "Ask", at: DOCUMENTS.Ask.at, dialog: true },
  confirmOrder: { document: "confirmOrder", at: DOCUMENTS.confirmOrder.at, dialog: true },
};

// Opens the dialog and waits until it has opened (its modal says so).
async function openDialog(page, name) {
  await page.evaluate(
    (dialog) =>
      new Promise((resolve) => {
        document.getElementById(dialog).addEventListener("shown.bs.modal", resolve, { once: true });
        app._getLoadedDialogs()[dialog].show();
      }),
    name,
  );
}

// Closes the dialog and waits for its Hide event (Bootstrap runs it once the
// backdrop is gone).
async function closeDialog(page, name) {
  const hides = await page.evaluate((dialog) => (app.dialogEvents ?? []).filter((e) => e === `${dialog}.hide`).length, name);
  await page.evaluate((dialog) => app._getLoadedDialogs()[dialog].hide(), name);
  await page.waitForFunction(({ dialog, count }) => (app.dialogEvents ?? []).filter((e) => e === `${dialog}.hide`).length > count,
    { dialog: name, count: hides });
}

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
        if (where.dialog) {
          await openDialog(page, name);
        }
        for (const click of CLICKS) {
          await page.locator(click.selector(where.at)).click();
          click.change(expected, name);
          if (click.settled) {
            await page.locator(click.settled(where.at)).waitFor();
          }
          assert.deepEqual(await pageState(page), expected, `${click.what} of ${name}`);
        }
        if (where.dialog) {
          await closeDialog(page, name);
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
      for (const [name, where] of Object.entries(COPIES)) {
        if (where.dialog) {
          await openDialog(page, name);
        }
        await page.locator(where.at("label2")).click();
        assert.equal(await focusedIs(where.at("text1")), true, `the label of ${name}`);
        if (where.dialog) {
          await closeDialog(page, name);
        }
      }
    });
  });
});

// What every copy shows of the controls act1 acts on: each media player's
// volume and position, the slide each carousel shows, and the title of
// every control act1 titles.
const MEDIA = ["audio1", "video1"];
const CAROUSELS = ["carousel1", "c$1"];
const TITLED = ["container1", "html2", "progress1", "iframe1", "table1", "image1", "figure1", "carousel1", "c$1", "audio1",
  "video1", "dropdown1", "imgpush1", "number1", "textarea1", "file1", "select1", "multi1", "range1", "radio3"];

async function shownState(page) {
  const copies = Object.entries(COPIES).map(([copy, where]) => ({
    copy,
    media: MEDIA.map((name) => [name, where.at(name)]),
    carousels: CAROUSELS.map((name) => [name, where.at(name)]),
    titled: TITLED.map((name) => [name, where.at(name)]),
  }));
  return page.evaluate((copies) => {
    const state = {};
    for (const { copy, media, carousels, titled } of copies) {
      const shown = {};
      for (const [name, selector] of media) {
        const element = document.querySelector(selector);
        shown[name] = { volume: element.volume, currentTime: element.currentTime };
      }
      for (const [name, selector] of carousels) {
        const items = [...document.querySelector(selector).querySelectorAll(".carousel-item")];
        shown[name] = { slide: items.findIndex((item) => item.classList.contains("active")) };
      }
      for (const [name, selector] of titled) {
        shown[name] = { ...shown[name], title: document.querySelector(selector).getAttribute("title") ?? "" };
      }
      state[copy] = shown;
    }
    return state;
  }, copies);
}

function initialShownState() {
  const state = {};
  for (const copy of Object.keys(COPIES)) {
    const shown = {};
    for (const name of MEDIA) {
      shown[name] = { volume: 1, currentTime: 0 };
    }
    for (const name of CAROUSELS) {
      shown[name] = { slide: 0 };
    }
    for (const name of TITLED) {
      shown[name] = { ...shown[name], title: "" };
    }
    state[copy] = shown;
  }
  return state;
}

// Runs what the page queued for its media elements (their events go out in
// the order they were queued, across elements): an element's event queued
// after whatever a volume change brought about has gone out, so has all of
// that, the volume a frame's object handed to its other copy included.
async function mediaEventsRun(page) {
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        const marker = document.createElement("audio");
        marker.addEventListener("volumechange", resolve, { once: true });
        marker.volume = 0.5;
      }),
  );
}

describe("a control's methods and handlers act on its own element", () => {
  test("act1 of each document, and of each copy of the frame, moves its own players, carousels and titles, one handler run each", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForFunction(() => app.$route?.name === "Main" && document.querySelector("#panel2 .Panel-act1"));
      const expected = initialShownState();
      assert.deepEqual(await shownState(page), expected);
      let round = 0;
      for (const [copy, where] of Object.entries(COPIES)) {
        round += 1;
        const volume = round / 10;
        const seconds = round;
        if (where.dialog) {
          await openDialog(page, copy);
        }
        const acted = await page.evaluate(({ volume, seconds }) => {
          app.volumeToSet = volume;
          app.seekTo = seconds;
          return (app.acts ?? []).length;
        }, { volume, seconds });
        await page.locator(where.at("act1")).click();
        const name = where.document;
        // A slide starts at once; it has ended when its carousel says so.
        assert.deepEqual(await page.evaluate((from) => app.acts.slice(from).filter((a) => a.endsWith(".slide")), acted),
          [`${name}.carousel1.slide`, `${name}.c$1.slide`], copy);
        await page.waitForFunction(({ from, name }) => app.acts.slice(from).filter((a) => a === `${name}.carousel1.slid` || a === `${name}.c$1.slid`).length === 2,
          { from: acted, name });
        await mediaEventsRun(page);
        const records = await page.evaluate((from) => app.acts.slice(from), acted);
        assert.deepEqual(records.filter((a) => a.endsWith(".volumechange")).sort(), [`${name}.audio1.volumechange`, `${name}.video1.volumechange`],
          `one volume change runs its handler once, in ${copy}`);
        assert.equal(records.filter((a) => a.endsWith(".slid")).length, 2, records.join(", "));

        // The copy acted in moves its players and slides its carousels; a
        // frame's copies share its objects, so its other copy takes the
        // volume and the titles (the object's), not the position or slide.
        for (const [other, place] of Object.entries(COPIES)) {
          if (place.document !== name) {
            continue;
          }
          for (const media of MEDIA) {
            expected[other][media].volume = volume;
            if (other === copy) {
              expected[other][media].currentTime = seconds;
            }
          }
          for (const carousel of CAROUSELS) {
            if (other === copy) {
              expected[other][carousel].slide += 1;
            }
          }
          for (const titled of TITLED) {
            expected[other][titled].title = name;
          }
        }
        assert.deepEqual(await shownState(page), expected, `act1 of ${copy}`);
        if (where.dialog) {
          await closeDialog(page, copy);
        }
      }
    });
  });

  test("a navigation bar's item folds its own bar and no other", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForFunction(() => app.$route?.name === "Main" && document.querySelector("#panel2 .Panel-navbar1"));
      const bars = { Main: COPIES.Main.at("navbar1"), panel: COPIES.panel.at("navbar1"), panel2: COPIES.panel2.at("navbar1") };
      const open = () =>
        page.evaluate((bars) => {
          const state = {};
          for (const [copy, selector] of Object.entries(bars)) {
            const fold = document.querySelector(selector).querySelector(".navbar-collapse");
            state[copy] = fold.classList.contains("show") && !fold.classList.contains("collapsing");
          }
          return state;
        }, bars);
      for (const selector of Object.values(bars)) {
        await page.locator(`${selector} .navbar-toggler`).click();
        await page.locator(`${selector} .navbar-collapse.show:not(.collapsing)`).waitFor();
      }
      assert.deepEqual(await open(), { Main: true, panel: true, panel2: true });
      // Some bar has folded and none is moving.
      const folded = () =>
        page.waitForFunction((bars) => {
          const folds = Object.values(bars).map((selector) => document.querySelector(selector).querySelector(".navbar-collapse"));
          return !folds.some((fold) => fold.classList.contains("collapsing")) && folds.some((fold) => !fold.classList.contains("show"));
        }, bars);
      for (const copy of ["panel2", "Main", "panel"]) {
        await page.locator(`${bars[copy]} .nav-link`).click();
        await folded();
        const still = await open();
        assert.equal(still[copy], false, copy);
        for (const other of Object.keys(bars)) {
          if (other !== copy) {
            assert.equal(still[other], true, `an item of ${copy} left ${other} open`);
          }
        }
        // Open again for the next round.
        await page.locator(`${bars[copy]} .navbar-toggler`).click();
        await page.locator(`${bars[copy]} .navbar-collapse.show:not(.collapsing)`).waitFor();
      }

      // In a dialog, over the open bars of the view.
      await openDialog(page, "Ask");
      const ask = COPIES.Ask.at("navbar1");
      await page.locator(`${ask} .navbar-toggler`).click();
      await page.locator(`${ask} .navbar-collapse.show:not(.collapsing)`).waitFor();
      // Its items unfold under the dialog's controls placed below the bar,
      // which would take a click at their place: the item's own click.
      await page.locator(`${ask} .nav-link`).dispatchEvent("click");
      await page.locator(`${ask} .navbar-collapse:not(.show):not(.collapsing)`).waitFor({ state: "attached" });
      assert.deepEqual(await open(), { Main: true, panel: true, panel2: true });
      await closeDialog(page, "Ask");
    });
  });

  test("an inline frame's Load code runs with self bound in the view, in each copy of the frame and in each dialog", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForFunction(() => app.$route?.name === "Main");
      // The inline frames show no page: each loads as it is put in the
      // page, the dialogs' while they mount with the app.
      const loads = await page.evaluate(() => [...(app.loads ?? [])].sort());
      assert.deepEqual(loads, ["Ask:iframe1", "Main:iframe1", "Panel:iframe1", "Panel:iframe1", "confirmOrder:iframe1"]);
    });
  });
});

describe("one button of a radio group is checked, the one clicked", () => {
  const GROUPS = { oneGroup: ["radio3"], blankGroup: ["radio4", "radio5"] };
  // The checked buttons of a group, named by the copy that shows each, and
  // how many inputs of the group the page has checked.
  const checkedOf = (page, group) =>
    page.evaluate(
      ({ group, copies }) => ({
        buttons: copies.flatMap(([copy, buttons]) =>
          buttons.filter(([, selector]) => document.querySelector(selector).querySelector("input").checked).map(([name]) => `${copy}.${name}`)),
        inPage: document.querySelectorAll(`input[name="${group}"]:checked`).length,
      }),
      { group, copies: Object.entries(COPIES).map(([copy, where]) => [copy, GROUPS[group].map((name) => [name, where.at(name)])]) },
    );
  const checkedIs = (button) => ({ buttons: button ? [button] : [], inPage: button ? 1 : 0 });

  test("two buttons of one value, in one document, in two copies of a frame or in two documents, keep the choice per button", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForFunction(() => app.$route?.name === "Main" && document.querySelector("#panel2 .Panel-radio3"));
      assert.deepEqual(await checkedOf(page, "oneGroup"), checkedIs(null));
      // radio3 stands for "same" everywhere; radio4 and radio5 stand for
      // nothing, as radio buttons the designer made before they got a
      // value of their own.
      const clicks = [
        ["Main", "radio3"], ["panel2", "radio3"], ["panel", "radio3"],
        ["Main", "radio4"], ["Main", "radio5"], ["panel", "radio5"], ["panel2", "radio4"],
        ["Ask", "radio3"], ["confirmOrder", "radio5"],
      ];
      const chosen = { oneGroup: null, blankGroup: null };
      for (const [copy, name] of clicks) {
        const where = COPIES[copy];
        if (where.dialog) {
          await openDialog(page, copy);
        }
        await page.locator(`${where.at(name)} label`).click();
        const group = name === "radio3" ? "oneGroup" : "blankGroup";
        chosen[group] = `${copy}.${name}`;
        for (const [each, button] of Object.entries(chosen)) {
          assert.deepEqual(await checkedOf(page, each), checkedIs(button), `${each} after a click on ${copy}.${name}`);
        }
        assert.equal(await page.evaluate((group) => app[group], group), name === "radio3" ? "same" : "");
        if (where.dialog) {
          await closeDialog(page, copy);
        }
      }

      // A value the app sets checks the button clicked last when it stands
      // for it, else the first of that value in the page (the first copy of
      // the frame comes before the view's own controls).
      const set = async (value) => {
        await page.evaluate((value) => {
          app.oneGroup = value;
        }, value);
        await page.evaluate(() => Vue.nextTick());
        return checkedOf(page, "oneGroup");
      };
      assert.deepEqual(await set(null), checkedIs(null));
      assert.deepEqual(await set("same"), checkedIs("Ask.radio3"));
      assert.deepEqual(await set("other"), checkedIs(null));
      assert.deepEqual(await set("same"), checkedIs("Ask.radio3"));
      // The checked button keeps the choice when the value it stands for
      // changes; the others of the old value stay as they were.
      await page.evaluate(() => {
        app._getLoadedDialogs().Ask.radio3.value = "moved";
      });
      await page.evaluate(() => Vue.nextTick());
      assert.equal(await page.evaluate(() => app.oneGroup), "moved");
      assert.deepEqual(await checkedOf(page, "oneGroup"), checkedIs("Ask.radio3"));
      assert.deepEqual(await set("same"), checkedIs("panel.radio3"));
    });
  });
});

describe("a dialog opens and closes whole", () => {
  // The backdrops over the app and whether the page takes a click on Main's
  // act1 (no backdrop left over it).
  const cover = (page) =>
    page.evaluate(() => {
      const act = document.querySelector("#Main #act1");
      // At once: the page's style scrolls smoothly otherwise.
      act.scrollIntoView({ block: "center", behavior: "instant" });
      const box = act.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return { backdrops: document.querySelectorAll(".modal-backdrop").length, actReachable: act.contains(hit) };
    });
  const events = (page) => page.evaluate(() => [...(app.dialogEvents ?? [])]);

  test("show() on an open dialog does nothing more, and a close leaves no backdrop", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForFunction(() => app.$route?.name === "Main" && document.querySelector("#Main #act1"));
      assert.deepEqual(await cover(page), { backdrops: 0, actReachable: true });
      // Twice at once, and again once it is open.
      await page.evaluate(() => {
        app._getLoadedDialogs().Ask.show();
        app._getLoadedDialogs().Ask.show();
      });
      await page.waitForFunction(() => app.dialogEvents?.includes("Ask.show") && document.querySelector("#Ask.show"));
      await page.evaluate(() => app._getLoadedDialogs().Ask.show());
      assert.equal((await cover(page)).backdrops, 1);
      await closeDialog(page, "Ask");
      assert.deepEqual(await events(page), ["Ask.show", "Ask.hide"]);
      assert.deepEqual(await cover(page), { backdrops: 0, actReachable: true });

      // A close asked for while the dialog opens, and an opening asked for
      // while it closes, are carried out once the move has ended.
      await page.evaluate(() => {
        app._getLoadedDialogs().confirmOrder.show();
        app._getLoadedDialogs().confirmOrder.hide();
      });
      await page.waitForFunction(() => app.dialogEvents.includes("confirmOrder.hide"));
      assert.deepEqual(await cover(page), { backdrops: 0, actReachable: true });
      await openDialog(page, "confirmOrder");
      await page.evaluate(() => {
        app._getLoadedDialogs().confirmOrder.hide();
        app._getLoadedDialogs().confirmOrder.show();
      });
      await page.waitForFunction(() => app.dialogEvents.filter((e) => e === "confirmOrder.show").length === 3 &&
        document.querySelector("#confirmOrder.show"));

      // Two dialogs open at once, each over the other's backdrop; closing
      // them takes both away.
      await openDialog(page, "Ask");
      assert.equal((await cover(page)).backdrops, 2);
      await closeDialog(page, "Ask");
      await closeDialog(page, "confirmOrder");
      assert.deepEqual(await events(page), ["Ask.show", "Ask.hide", "confirmOrder.show", "confirmOrder.hide", "confirmOrder.show",
        "confirmOrder.hide", "confirmOrder.show", "Ask.show", "Ask.hide", "confirmOrder.hide"]);
      assert.deepEqual(await cover(page), { backdrops: 0, actReachable: true });
      assert.equal(await page.evaluate(() => document.body.classList.contains("modal-open")), false);
    });
  });
});
