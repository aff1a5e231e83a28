// The file input, the select and multi-select, the table, the navigation
// bar, the html block, the dropdown button, the image and figure, the
// carousel and the audio and video players, compiled from a project of their
// own (tests/data/media) and run in Chromium: each renders at its designed
// box with its id and classes, shows the lists of its script object and
// follows changes made on the object, brings the user's choices back to the
// object, runs its event code with the object as `this`, and loads its
// pictures and media without a failed request or a console error.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, withApp } from "./harness.mjs";

const MEDIA = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "data", "media", "Media.kov");

const main = (page, body, arg) => page.evaluate(body, arg);
const appValue = (page, member) => page.evaluate((name) => app[name], member);
const waitForApp = (page, member, wanted) =>
  page.waitForFunction(({ name, value }) => app[name] === value, { name: member, value: wanted });
const mainView = (page) =>
  page.waitForFunction(() => app.$route?.name === "Main" && document.getElementById("Main") !== null);

describe("list, media, picture, navigation and markup controls", () => {
  let browser;
  let www;
  before(async () => {
    browser = await launchBrowser();
    www = await compileProject(MEDIA, ["/debug"]);
  });
  after(async () => {
    await browser?.close();
  });

  const run = (check) =>
    withApp(browser, www, async ({ page }) => {
      await page.setViewportSize({ width: 800, height: 1000 });
      await mainView(page);
      await check(page);
    });

  test("every control stands at its designed box with its id and classes, its pictures loaded", async () => {
    await run(async (page) => {
      // [selector, left, top, width, height] in the fixed layout of an 800 by 1000 view.
      const boxes = [
        ["#navbar1", 0, 0, 800, 56],
        ["#select1", 20, 70, 200, 32],
        ["#multi1", 240, 70, 200, 90],
        ["#file1", 460, 70, 300, 32],
        ["#dropdown1", 460, 120, 150, 36],
        ["#table1", 20, 180, 420, 160],
        ["#html1", 460, 180, 300, 60],
        ["#image1", 20, 360, 160, 120],
        ["#figure1", 200, 360, 160, 150],
        ["#carousel1", 380, 360, 400, 200],
        ["#audio1", 20, 580, 300, 54],
        ["#video1", 340, 580, 320, 180],
      ];
      const measured = await main(
        page,
        (list) => {
          const view = document.getElementById("Main").getBoundingClientRect();
          return list.map(([selector]) => {
            const rect = document.querySelector(selector).getBoundingClientRect();
            return [rect.left - view.left, rect.top - view.top, rect.width, rect.height];
          });
        },
        boxes,
      );
      boxes.forEach(([selector, ...wanted], index) => {
        wanted.forEach((value, side) =>
          assert.ok(Math.abs(measured[index][side] - value) < 0.6, `${selector}: ${measured[index]} instead of ${wanted}`),
        );
      });
      // The id is on the element the generated methods look for.
      const tags = await main(page, () =>
        ["navbar1", "select1", "multi1", "file1", "audio1", "video1", "image1"].map((id) => document.getElementById(id).tagName),
      );
      assert.deepEqual(tags, ["NAV", "SELECT", "SELECT", "INPUT", "AUDIO", "VIDEO", "IMG"]);
      for (const [selector, cls] of [["#navbar1", "test-navbar"], ["#select1", "test-select"], ["#html1", "test-html"]]) {
        assert.match(await page.locator(selector).getAttribute("class"), new RegExp(`\\b${cls}\\b`));
      }
      // Pictures of the project are published and load; the image ran its load code.
      await waitForApp(page, "imageLoaded", 1);
      const pictures = await main(page, () =>
        Array.from(document.querySelectorAll("#image1, #figure1 img, #carousel1 img"), (img) => [
          img.getAttribute("src"),
          img.complete && img.naturalWidth > 0,
        ]),
      );
      assert.deepEqual(pictures, [
        ["app/images/red.png", true],
        ["app/images/green.png", true],
        ["app/images/red.png", true],
        ["app/images/green.png", true],
      ]);
      assert.equal(await page.locator("#video1").getAttribute("poster"), "app/images/poster.png");
      assert.equal(await page.locator("#figure1 figcaption").innerText(), "A green figure");
      assert.equal(await page.locator("#image1").getAttribute("alt"), "A red picture");
      // A change on the object shows.
      await main(page, () => {
        const view = app._getLoadedViews().Main;
        view.figure1.caption = "Renamed";
        view.image1.url = "app/images/green.png";
        view.image1.hidden = true;
      });
      await page.locator("#figure1 figcaption", { hasText: "Renamed" }).waitFor();
      await page.locator("#image1").waitFor({ state: "hidden" });
      await waitForApp(page, "imageLoaded", 2);
    });
  });

  test("the select shows its items, takes the item of its index, and keeps value and index together", async () => {
    await run(async (page) => {
      const select = page.locator("#select1");
      const state = () => main(page, () => [app._getLoadedViews().Main.select1.value, app._getLoadedViews().Main.select1.itemIndex]);
      assert.deepEqual(await select.locator("option:not([disabled])").allInnerTexts(), ["Red", "Green", "Blue"]);
      assert.deepEqual(await state(), ["Green", 1]);
      assert.equal(await select.inputValue(), "Green");
      await select.selectOption("Blue");
      await waitForApp(page, "selectChanged", "Blue|2|true");
      assert.deepEqual(await state(), ["Blue", 2]);
      // The object's items, index and value drive the element.
      await main(page, () => {
        app._getLoadedViews().Main.select1.items.push("Black");
      });
      await select.locator("option", { hasText: "Black" }).waitFor({ state: "attached" });
      await main(page, () => {
        app._getLoadedViews().Main.select1.itemIndex = 3;
      });
      await page.waitForFunction(() => document.getElementById("select1").value === "Black");
      assert.deepEqual(await state(), ["Black", 3]);
      await main(page, () => {
        app._getLoadedViews().Main.select1.value = "Red";
      });
      await page.waitForFunction(() => document.getElementById("select1").value === "Red");
      assert.deepEqual(await state(), ["Red", 0]);
    });
  });

  test("the multi-select shows its chosen values and brings the user's choice to the object", async () => {
    await run(async (page) => {
      const multi = page.locator("#multi1");
      assert.deepEqual(await multi.locator("option").allInnerTexts(), ["Cats", "Dogs", "Birds"]);
      assert.deepEqual(await main(page, () => Array.from(document.getElementById("multi1").selectedOptions, (o) => o.value)), ["Dogs"]);
      await multi.selectOption(["Cats", "Birds"]);
      await waitForApp(page, "multiChanged", "Cats,Birds|true");
      assert.deepEqual(await main(page, () => [...app._getLoadedViews().Main.multi1.value]), ["Cats", "Birds"]);
      await main(page, () => {
        const multi1 = app._getLoadedViews().Main.multi1;
        multi1.items = ["Fish", "Cats"];
        multi1.value = ["Fish"];
      });
      await page.waitForFunction(() => {
        const element = document.getElementById("multi1");
        return element.options.length === 2 && Array.from(element.selectedOptions, (o) => o.value).join() === "Fish";
      });
    });
  });

  test("the file input brings the chosen files to the object and clears when the object does", async () => {
    await run(async (page) => {
      const input = page.locator("#file1");
      assert.equal(await input.getAttribute("accept"), ".txt");
      await input.setInputFiles([
        { name: "a.txt", mimeType: "text/plain", buffer: Buffer.from("one") },
        { name: "b.txt", mimeType: "text/plain", buffer: Buffer.from("two") },
      ]);
      await waitForApp(page, "filesChosen", "a.txt,b.txt|true");
      await main(page, () => {
        app._getLoadedViews().Main.file1.value = null;
      });
      await page.waitForFunction(() => document.getElementById("file1").files.length === 0);
    });
  });

  test("the table repeats its record row over the object's data and its rows run their handlers", async () => {
    await run(async (page) => {
      assert.deepEqual(await page.locator("#table1 thead th").allInnerTexts(), ["Name", "Qty"]);
      assert.deepEqual(await page.locator("#table1 tbody .cell-name").allInnerTexts(), ["Apples", "Pears"]);
      assert.equal(await page.locator("#table1Row1").getAttribute("class"), "table1Row table1Row1");
      assert.match(await page.locator("#table1 table").getAttribute("class"), /\btable-striped\b.*\btable-hover\b/);
      assert.match(await page.locator("#table1 thead").getAttribute("class"), /\btable-dark\b/);
      // The html block's markup reads the view's data.
      assert.equal(await page.locator("#rowCount").innerText(), "2");
      await main(page, () => {
        app._getLoadedViews().Main.table1.data.push({ name: "Plums", qty: 7 });
      });
      await page.locator("#table1Row2 .cell-name", { hasText: "Plums" }).waitFor();
      assert.equal(await page.locator("#rowCount").innerText(), "3");
      await page.locator("#table1Row1").click();
      await waitForApp(page, "rowClicked", "1|Pears|Pears|1|true");
      await page.locator("#table1Row2").dblclick();
      await waitForApp(page, "rowDoubleClicked", "Plums");
      await page.locator("#html1").click();
      await waitForApp(page, "htmlClicked", true);
    });
  });

  test("the navigation bar shows its items and reports the item clicked", async () => {
    await run(async (page) => {
      const bar = page.locator("#navbar1");
      assert.equal(await bar.locator(".navbar-brand").innerText(), "Media test");
      assert.match(await bar.getAttribute("class"), /\bbg-primary\b.*\bnavbar-dark\b/);
      await bar.locator(".nav-link", { hasText: "Home" }).click();
      await waitForApp(page, "navClicked", "Home|0|-1|0|-1|true");
      await bar.locator(".dropdown-toggle", { hasText: "More" }).click();
      await bar.locator(".dropdown-item", { hasText: "First" }).click();
      await waitForApp(page, "navClicked", "First|1|0|1|0|true");
      // A disabled sub-item runs nothing; the brand's link is not followed.
      await bar.locator(".dropdown-toggle", { hasText: "More" }).click();
      await bar.locator(".dropdown-item", { hasText: "Off" }).click({ force: true });
      await bar.locator(".navbar-brand").click();
      await waitForApp(page, "brandClicked", 1);
      assert.equal(await appValue(page, "navClicked"), "First|1|0|1|0|true");
      assert.equal(await page.evaluate(() => app.$route.fullPath), "/Main");
      // New items on the object show at once.
      await main(page, () => {
        const navbar1 = app._getLoadedViews().Main.navbar1;
        navbar1.items.push({ text: "Added", class: "", icon: "", items: [] });
        navbar1.brandText = "Renamed";
      });
      await bar.locator(".nav-link", { hasText: "Added" }).click();
      await waitForApp(page, "navClicked", "Added|2|-1|2|-1|true");
      assert.equal(await bar.locator(".navbar-brand").innerText(), "Renamed");
    });
  });

  test("the dropdown button lists its items, headers and dividers and changes them through its methods", async () => {
    await run(async (page) => {
      const dropdown = page.locator("#dropdown1");
      assert.match(await dropdown.locator("button").getAttribute("class"), /\bbtn-success\b/);
      await dropdown.locator("button", { hasText: "Choose" }).click();
      await dropdown.locator(".dropdown-menu.show").waitFor();
      assert.equal(await dropdown.locator(".dropdown-header").innerText(), "Pick one");
      assert.equal(await dropdown.locator(".dropdown-divider").count(), 1);
      assert.deepEqual(await dropdown.locator(".dropdown-item").allInnerTexts(), ["One", "Two", "Never"]);
      assert.match(await dropdown.locator(".dropdown-item", { hasText: "Two" }).getAttribute("class"), /\bactive\b/);
      await dropdown.locator(".dropdown-item", { hasText: "Two" }).click();
      await waitForApp(page, "dropdownPicked", "Two|3|3|true");
      assert.equal(await page.evaluate(() => app.$route.fullPath), "/Main");

      // The list methods of a dropdown on a dialog, whose handlers find it among the dialogs.
      const results = await main(page, () => {
        const picker = app._getLoadedDialogs().Picker.pickDropdown;
        picker.appendHeader("Letters");
        picker.appendItem("B", false, false);
        picker.appendDivider();
        const inserted = picker.insertItem(1, "A", true, false);
        const beyond = picker.insertItem(9, "Z", false, false);
        const atEnd = picker.insertItem(picker.items.length, "C", false, false);
        picker.removeItem(3);
        return [inserted, beyond, atEnd, picker.items.map((item) => `${item.class}:${item.text}`).join(), app.dropdownItem.item];
      });
      assert.deepEqual(results, [undefined, false, undefined, "header:Letters,item:A,item:B,item:C", "item"]);
      await main(page, () => app._getLoadedDialogs().Picker.show());
      await page.locator("#Picker.show").waitFor();
      await page.waitForFunction(() => bootstrap.Modal.getInstance(document.getElementById("Picker"))?._isTransitioning === false);
      await page.locator("#pickDropdown button").click();
      await page.locator("#pickDropdown .dropdown-item", { hasText: "B" }).click();
      await waitForApp(page, "dialogPicked", "B|2|true");
    });
  });

  test("the carousel shows its sources, slides on its buttons and methods, and reports slides and clicks", async () => {
    await run(async (page) => {
      const carousel = page.locator("#carousel1");
      assert.equal(await carousel.locator(".carousel").count(), 1);
      assert.equal(await carousel.locator(".carousel-item").count(), 2);
      assert.equal(await carousel.locator(".carousel-indicators button").count(), 2);
      assert.equal(await carousel.locator(".carousel-item.active .carousel-caption").innerText(), "Red slide");
      await carousel.locator(".carousel-control-next").click();
      await waitForApp(page, "slid", "0|1|left|true");
      assert.equal(await carousel.locator(".carousel-item.active .carousel-caption").innerText(), "Green slide");
      // The generated method drives the same carousel through jQuery.
      await main(page, () => app._getLoadedViews().Main.carousel1.next());
      await waitForApp(page, "slid", "1|0|left|true");
      await carousel.locator(".carousel-item.active").click();
      await waitForApp(page, "slideClicked", "0|Red slide|Red slide|0");
      await main(page, () => {
        app._getLoadedViews().Main.carousel1.sources.push({ url: "app/images/poster.png", caption: "Blue slide" });
      });
      await page.waitForFunction(() => document.querySelectorAll("#carousel1 .carousel-indicators button").length === 3);
      await carousel.locator(".carousel-indicators button").nth(2).click();
      await waitForApp(page, "slid", "0|2|left|true");
      assert.equal(await carousel.locator(".carousel-item.active .carousel-caption").innerText(), "Blue slide");
    });
  });

  test("the audio player loads its source and brings the media's state to its object", async () => {
    await run(async (page) => {
      assert.equal(await page.locator("#audio1 source").getAttribute("src"), "app/files/tone.wav");
      await page.waitForFunction(() => Math.abs(app.audioDuration - 0.5) < 0.01);
      assert.equal(await main(page, () => app._getLoadedViews().Main.audio1.audioDuration), await appValue(page, "audioDuration"));
      await main(page, () => app._getLoadedViews().Main.audio1.playAudio());
      await waitForApp(page, "audioPlayed", "false|true");
      await waitForApp(page, "audioEnded", true);
      await main(page, () => app._getLoadedViews().Main.audio1.setVolume(0.25));
      await page.waitForFunction(() => app._getLoadedViews().Main.audio1.volume === 0.25);
      // A new source loads at once.
      await main(page, () => app._getLoadedViews().Main.audio1.setSource("app/files/tone.wav?again", "audio/wav"));
      await page.waitForFunction(() => document.getElementById("audio1").currentSrc.endsWith("tone.wav?again"));
    });
  });

  test("a frame's select and table reach the frame's objects", async () => {
    await run(async (page) => {
      const frame = page.locator("#panelFrame");
      const select = frame.locator("select");
      assert.match(await select.getAttribute("id"), /^select2-[a-z0-9]{10}$/);
      assert.equal(await select.inputValue(), "");
      await select.selectOption("South");
      await waitForApp(page, "frameSelect", "South|1|true");
      assert.equal(await main(page, () => app._getLoadedFrames().Panel.select2.value), "South");
      await main(page, () => {
        app._getLoadedFrames().Panel.table2.data = [{ city: "Oslo" }, { city: "Lima" }];
      });
      await frame.locator("tr.table2Row1").click();
      await waitForApp(page, "frameRow", "1|Lima|true");
      assert.equal(await frame.locator("tr.table2Row1").getAttribute("id"), null);
    });
  });
});
