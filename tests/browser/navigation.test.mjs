// The bundled examples compiled by the staged command-line compiler and run
// in Chromium: routes and the start view, views shown and hidden on every
// visit, a dialog, a frame shown by two views, containers, the control
// elements and their script objects, and the layout of both kinds (scaled
// Hello, fixed HelloFixed) against the designed boxes.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, runCompiler, withApp } from "./harness.mjs";

const examples = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "examples");
const HELLO = path.join(examples, "Hello", "Hello.kov");
const HELLO_FIXED = path.join(examples, "HelloFixed", "HelloFixed.kov");

const waitForRoute = (page, name) =>
  page.waitForFunction((wanted) => app.$route?.name === wanted && document.getElementById(wanted) !== null, name);
const appValue = (page, member) => page.evaluate((name) => app[name], member);
const textOf = (page, selector) => page.locator(selector).innerText();
// Bootstrap ignores hide() while a modal is still fading in.
const modalSettled = (page, id) =>
  page.waitForFunction((name) => bootstrap.Modal.getInstance(document.getElementById(name))?._isTransitioning === false, id);

describe("compiled examples", () => {
  let browser;
  let hello;
  let helloFixed;
  before(async () => {
    browser = await launchBrowser();
    hello = await compileProject(HELLO, ["/debug"]);
    helloFixed = await compileProject(HELLO_FIXED);
  });
  after(async () => {
    await browser?.close();
  });

  test("the start view answers the root and every unknown path", async () => {
    for (const pagePath of ["index.html", "index.html#/", "index.html#/no/such/view"]) {
      await withApp(
        browser,
        hello,
        async ({ page }) => {
          await waitForRoute(page, "Main");
          assert.equal(await page.evaluate(() => app.$route.fullPath), "/Main");
          assert.equal(await textOf(page, "#Main #title"), "Hello from Vantaro!");
          assert.equal(await appValue(page, "mainShown"), 1);
        },
        { pagePath },
      );
    }
  });

  test("buttons navigate between views, which show and hide on every visit", async () => {
    await withApp(browser, hello, async ({ page }) => {
      await waitForRoute(page, "Main");
      await page.locator("#aboutButton").click();
      await waitForRoute(page, "About");
      assert.equal(await textOf(page, "#aboutText"), "A small app made with Vantaro:\nthree views, a dialog and a frame.");
      await page.locator("#backButton").click();
      await waitForRoute(page, "Main");
      await page.locator("#aboutButton").click();
      await waitForRoute(page, "About");
      await page.locator("#backButton").click();
      await waitForRoute(page, "Main");
      const counts = await page.evaluate(() => [app.mainShown, app.mainHidden, app.aboutShown, app.aboutHidden]);
      assert.deepEqual(counts, [3, 2, 2, 2]);
      // The kept-alive view keeps its state and runs its show code again.
      assert.equal(await textOf(page, "#visits"), "Shown 3 time(s)");
      await page.locator("#galleryButton").click();
      await waitForRoute(page, "Gallery");
      await page.locator("#homeButton").click();
      await waitForRoute(page, "Main");
    });
  });

  test("a click runs the control's code with its script object", async () => {
    await withApp(browser, hello, async ({ page }) => {
      await waitForRoute(page, "Main");
      await page.locator("#greetButton").click();
      await page.locator("#greeting", { hasText: "Hello, world!" }).waitFor();
      await page.locator("#countButton").click();
      await page.locator("#countButton").click();
      await page.locator("#cardLabel", { hasText: "Counted 2 times" }).waitFor();
      assert.equal(await page.evaluate(() => app._getLoadedViews().Main.countButton.clicks), 2);
    });
  });

  test("an image button opens the dialog and a button in it closes it, with the dialog's events", async () => {
    await withApp(browser, hello, async ({ page }) => {
      await waitForRoute(page, "Main");
      assert.equal(await page.locator("#logoButton img").getAttribute("src"), "app/images/logo.png");
      assert.ok(await page.locator("#logoButton img").evaluate((img) => img.complete && img.naturalWidth > 0));
      for (const round of [1, 2]) {
        await page.locator("#logoButton").click();
        await page.locator("#Greeting.show").waitFor();
        await page.locator("#dialogLabel", { hasText: `Hello! Opened ${round} time(s).` }).waitFor();
        assert.equal(await page.evaluate(() => app.activeDialog?.name), "Greeting");
        await modalSettled(page, "Greeting");
        await page.locator("#closeButton").click();
        await page.locator("#Greeting").waitFor({ state: "hidden" });
        await page.waitForFunction((wanted) => app.greetingHidden === wanted, round);
        assert.equal(await page.evaluate(() => app.activeDialog), null);
      }
    });
  });

  test("a frame control shows the frame's controls, one frame object for every view", async () => {
    await withApp(browser, hello, async ({ page }) => {
      await waitForRoute(page, "Main");
      assert.equal(await textOf(page, "#mainFooter .Footer-footerLabel"), "Made with Vantaro");
      const like = page.locator("#mainFooter .Footer-likeButton");
      assert.match(await like.getAttribute("id"), /^likeButton-[a-z0-9]{10}$/);
      await like.click();
      await page.locator("#mainFooter .Footer-likeButton", { hasText: "Liked" }).waitFor();
      await page.locator("#aboutButton").click();
      await waitForRoute(page, "About");
      await page.locator("#aboutFooter .Footer-likeButton", { hasText: "Liked" }).waitFor();
      assert.equal(await page.evaluate(() => app._getLoadedFrames().Footer.likeButton.text), "Liked");
    });
  });

  test("containers nest their controls", async () => {
    await withApp(browser, hello, async ({ page }) => {
      await waitForRoute(page, "Main");
      await page.evaluate(() => app.$router.push("/Gallery"));
      await waitForRoute(page, "Gallery");
      assert.equal(await page.locator("#outerBox > #innerBox > #star").count(), 1);
      assert.equal(await textOf(page, "#outerBox > #innerBox > #innerLabel"), "The innermost box");
      assert.ok(await page.locator("#star img").evaluate((img) => img.complete && img.naturalWidth > 0));
    });
  });

  test("control elements follow the common members of their script objects", async () => {
    await withApp(browser, hello, async ({ page }) => {
      await waitForRoute(page, "Main");
      const button = page.locator("#greetButton");
      assert.equal(await button.getAttribute("tabindex"), "0");
      assert.equal(await page.locator("#logoButton").getAttribute("title"), "Open the greeting dialog");
      await page.evaluate(() => {
        const main = app._getLoadedViews().Main;
        main.greetButton.disabled = true;
        main.greetButton.title = "Not now";
        main.greetButton.classes = "extra";
        main.title.hidden = true;
      });
      await page.locator("#title").waitFor({ state: "hidden" });
      assert.equal(await button.isDisabled(), true);
      assert.equal(await button.getAttribute("title"), "Not now");
      assert.match(await button.getAttribute("class"), /\bextra\b/);
      assert.match(await button.getAttribute("class"), /\bbtn-primary\b/);
      // A disabled button runs no click code.
      await button.click({ force: true });
      assert.equal(await textOf(page, "#greeting"), "");
    });
  });

  test("an app compiled again from the cache behaves the same", async () => {
    const project = path.join(path.dirname(path.dirname(hello)), "Hello.kov");
    const output = await runCompiler(project, ["/debug"]);
    assert.match(output, /Skipping unmodified "Main"/);
    assert.match(output, /Skipping unmodified "Footer" frame/);
    await withApp(browser, hello, async ({ page }) => {
      await waitForRoute(page, "Main");
      await page.locator("#aboutButton").click();
      await waitForRoute(page, "About");
      await page.locator("#aboutFooter .Footer-likeButton").click();
      await page.locator("#aboutFooter .Footer-likeButton", { hasText: "Liked" }).waitFor();
    });
  });

  // The designed boxes, [left, top, width, height], each inside its parent:
  // the view, a container or a frame, whose designed size is given.
  const LAYOUTS = [
    {
      name: "scaled",
      www: () => hello,
      size: { width: 360, height: 640 },
      view: "Main",
      parents: {
        Main: { selector: "#Main", width: 360, height: 640 },
        card: { selector: "#card", width: 320, height: 120 },
        frame: { selector: "#mainFooter", width: 360, height: 80 },
      },
      boxes: [
        ["Main", "#title", [20, 40, 320, 40]],
        ["Main", "#greetButton", [110, 100, 140, 36]],
        ["Main", "#logoButton", [140, 256, 80, 80]],
        ["Main", "#card", [20, 350, 320, 120]],
        ["card", "#cardLabel", [10, 10, 300, 30]],
        ["card", "#countButton", [10, 60, 140, 36]],
        ["Main", "#mainFooter", [0, 560, 360, 80]],
        ["frame", ".Footer-footerLabel", [10, 20, 220, 30]],
        ["frame", ".Footer-likeButton", [240, 20, 110, 36]],
      ],
    },
    {
      name: "fixed",
      www: () => helloFixed,
      size: { width: 400, height: 600 },
      view: "Home",
      parents: {
        Home: { selector: "#Home", width: 400, height: 600 },
        panel: { selector: "#panel", width: 360, height: 180 },
        frame: { selector: "#banner1", width: 400, height: 100 },
      },
      boxes: [
        ["Home", "#heading", [20, 30, 360, 40]],
        ["Home", "#nextButton", [20, 90, 170, 40]],
        ["Home", "#infoButton", [300, 90, 80, 80]],
        ["Home", "#panel", [20, 200, 360, 180]],
        ["panel", "#panelLabel", [20, 20, 320, 30]],
        ["panel", "#panelButton", [20, 90, 150, 40]],
        ["Home", "#banner1", [0, 500, 400, 100]],
        ["frame", ".Banner-bannerLabel", [20, 30, 240, 30]],
        ["frame", ".Banner-bannerButton", [280, 30, 100, 40]],
      ],
    },
  ];

  for (const layout of LAYOUTS) {
    test(`the ${layout.name} layout places every control at its designed box`, async () => {
      await withApp(browser, layout.www(), async ({ page }) => {
        await page.setViewportSize(layout.size);
        await waitForRoute(page, layout.view);
        const measured = await page.evaluate(
          ({ parents, boxes }) => {
            // A child is placed in its parent's padding box.
            const inner = (selector) => {
              const element = document.querySelector(selector);
              const rect = element.getBoundingClientRect();
              return { left: rect.left + element.clientLeft, top: rect.top + element.clientTop, width: element.clientWidth, height: element.clientHeight };
            };
            return boxes.map(([parent, selector]) => {
              const rect = document.querySelector(`${parents[parent].selector} ${selector}`).getBoundingClientRect();
              const box = inner(parents[parent].selector);
              return { box, rect: { left: rect.left - box.left, top: rect.top - box.top, width: rect.width, height: rect.height } };
            });
          },
          { parents: layout.parents, boxes: layout.boxes },
        );
        layout.boxes.forEach(([parentName, selector, [left, top, width, height]], index) => {
          const parent = layout.parents[parentName];
          const { box, rect } = measured[index];
          // Fixed: the designed pixels. Scaled: the designed share of the
          // parent, as a percentage with two decimals.
          const scale = (value, of, actual) =>
            layout.name === "fixed" ? value : (Math.round((value / of) * 10000) / 10000) * actual;
          const expected = {
            left: scale(left, parent.width, box.width),
            top: scale(top, parent.height, box.height),
            width: scale(width, parent.width, box.width),
            height: scale(height, parent.height, box.height),
          };
          for (const side of ["left", "top", "width", "height"]) {
            assert.ok(
              Math.abs(rect[side] - expected[side]) < 0.6,
              `${selector} ${side}: ${rect[side]} instead of ${expected[side]} (${layout.name})`,
            );
          }
        });
        if (layout.name === "scaled") {
          // At the design size the percentages come out at the designed pixels.
          const title = measured[0].rect;
          assert.ok(Math.abs(title.width - 320) < 0.6 && Math.abs(title.top - 40) < 0.6);
        }
      });
    });
  }

  test("the fixed example navigates and opens its dialog", async () => {
    await withApp(browser, helloFixed, async ({ page }) => {
      await waitForRoute(page, "Home");
      await page.locator("#panelButton").click();
      await page.locator("#panelLabel", { hasText: "Pressed" }).waitFor();
      await page.locator("#infoButton").click();
      await page.locator("#InfoBox.show").waitFor();
      await modalSettled(page, "InfoBox");
      await page.locator("#okButton").click();
      await page.locator("#InfoBox").waitFor({ state: "hidden" });
      await page.locator("#nextButton").click();
      await waitForRoute(page, "Second");
      await page.locator("#banner2 .Banner-bannerButton").click();
      await page.locator("#banner2 .Banner-bannerButton", { hasText: "Hello" }).waitFor();
      await page.locator("#backButton").click();
      await waitForRoute(page, "Home");
      assert.equal(await appValue(page, "homeShown"), 2);
    });
  });
});
