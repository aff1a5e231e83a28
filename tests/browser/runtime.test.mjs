// The run-time under an app written the way the compiler writes it: two views
// (Home with a control and a frame control, About), a frame, a dialog, app
// data with a sidebar, a user function, app events, a plug-in object and a
// plug-in component, and a translation language. Each test opens a fresh
// page and drives one behaviour through the generated code paths.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { copyTemplate, fillPlaceholders, launchBrowser, programDir, withApp } from "./harness.mjs";
import * as gen from "./support/generated.mjs";

const SIDEBAR_ITEMS = JSON.stringify([
  { text: "Home", kind: "none", class: "", icon: "bi bi-house", actived: false, disabled: false, items: [] },
  {
    text: "About",
    kind: "none",
    class: "",
    icon: "",
    actived: false,
    disabled: false,
    items: [{ text: "Team", kind: "none", class: "", icon: "", actived: false, disabled: false }],
  },
]);

// A control on a view, the way a plug-in component brings one: its element
// in pluginscomps.js, built on the run-time's control mixin.
const TEST_COMPONENT = `
const KovTestButton = {
  mixins: [KovControl],
  props: { caption: { type: String, default: "" } },
  template: '<button type="button" v-bind="controlAttrs" v-bind:disabled="disabled" v-on:click="callHandler(\\'click\\', $event)">{{ caption }}</button>',
};
`;

function appEvents() {
  return {
    "//__APP_INSTANCED_EVENT__": 'trace.push("instanced:" + typeof vueApp.use);',
    "//__APP_CREATED_EVENT__": 'trace.push("created:" + self.name);',
    "//__APP_MOUNTED_EVENT__": 'trace.push("mounted");',
    "//__APP_DOM_READY_EVENT__": 'trace.push("domready");',
    "//__APP_VIEW_CHANGE_EVENT__": 'trace.push("viewchange:" + to.name);',
    "//__APP_CLICK_EVENT__": 'trace.push("app-click");',
    "//__APP_KEY_DOWN_EVENT__": 'trace.push("keydown:" + event.key);',
    "//__APP_SWIPE_LEFT_EVENT__": 'trace.push("app-swipe-left");',
    "//__APP_JAVASCRIPT_ERROR_EVENT__": 'trace.push("error:" + self.error.message + ":" + (self.error.lineNumber > 0));',
    "//__APP_RENDER_ERROR_EVENT__": 'trace.push("render-error:" + error.message);',
    "//__APP_SIDEBAR_ITEM_CLICK_EVENT__": 'trace.push("sidebar:" + self.sidebar.item.index + "." + self.sidebar.item.subindex);',
    "//__APP_DEVICE_READY_EVENT__": 'trace.push("deviceready");',
    "//__APP_BACK_BUTTON_EVENT__": 'trace.push("back");',
    "//__APP_BACK_BUTTON_EVENT_ATTACH__": "document.addEventListener('backbutton', self._appEventOnBackButton);",
    "//__APP_PAUSE_EVENT__": 'trace.push("pause");',
    "//__APP_RESUME_EVENT__": 'trace.push("resume");',
    "//__APP_OFFLINE_EVENT__": 'trace.push("offline");',
    "//__APP_ONLINE_EVENT__": 'trace.push("online");',
    "//__APP_RESIZE_EVENT__": 'trace.push("resize");',
    "//__APP_MESSAGE_EVENT__": 'trace.push("message:" + event.data);',
    "//__APP_COLOR_SCHEME_CHANGE_EVENT__": 'trace.push("dark:" + event.matches);',
  };
}

async function buildFixtureApp() {
  const www = await copyTemplate();
  const scripts = path.join(www, "app", "scripts");
  const styles = path.join(www, "app", "styles");

  const frame = gen.frameObject({
    name: "Frame1",
    controls:
      gen.controlObject({ name: "Radio1", viewName: "Frame1", isFrame: true, suffix: "-a1b2c3d4e5", members: [["app", "app"]] }) +
      gen.controlObject({
        name: "Button2",
        viewName: "Frame1",
        isFrame: true,
        suffix: "-f6g7h8i9j0",
        members: [["classes", '"Frame1-Button2 "'], ["caption", '"Frame"']],
        handlers: { click: 'trace.push("button2:" + (this === self));\rself.caption = "Frame clicked";' },
      }),
  });
  const home = gen.viewObject({
    name: "Home",
    controls:
      gen.controlObject({
        name: "Button1",
        viewName: "Home",
        members: [["classes", '"btn btn-primary"'], ["title", '"Press me"'], ["caption", '"Press"'], ["tabIndex", "3"], ["hidden", "false"]],
        handlers: { click: 'trace.push("button1:" + (this === self) + ":" + (view === views["Home"]));\rthis.caption = "Clicked";' },
      }) +
      gen.controlObject({
        name: "Broken1",
        viewName: "Home",
        members: [["caption", '"Broken"']],
        handlers: { click: 'throw new Error("kaboom");' },
      }) +
      gen.frameControlObject({ name: "frame1", frameView: "Frame1", viewName: "Home" }),
    tags:
      '<kov-test-button v-bind="Button1"></kov-test-button>' +
      '<kov-test-button v-bind="Broken1"></kov-test-button>' +
      '<div class="app-frame"><kov-test-button v-bind="frame1.frameView.Button2"></kov-test-button></div>',
    events: {
      CreatedEvent: 'trace.push("create:Home");',
      ShowEvent: 'trace.push("show:Home");',
      HideEvent: 'trace.push("hide:Home");',
      ClickEvent: 'trace.push("view-click:Home");',
      SwipeLeftEvent: 'trace.push("view-swipe-left:Home");',
    },
  });
  const about = gen.viewObject({
    name: "About",
    controls: gen.controlObject({ name: "Label1", viewName: "About", members: [["caption", '"About us"']] }),
    tags: '<kov-test-button v-bind="Label1"></kov-test-button>',
    events: { CreatedEvent: 'trace.push("create:About");', ShowEvent: 'trace.push("show:About");', HideEvent: 'trace.push("hide:About");' },
  });
  const ask = gen.dialogObject({
    name: "AskUser",
    events: {
      ShowEvent: 'trace.push("show:AskUser:" + (app.activeDialog === self));',
      HideEvent: 'trace.push("hide:AskUser:" + app.activeDialog);',
    },
  });

  await fillPlaceholders(path.join(scripts, "app.js"), {
    ...appEvents(),
    "//__APP_PLUGINS_OBJECTS__": 'app.pluginReady = true;\rtrace.push("plugin-object:" + typeof app._getLoadedViews);',
    "//__APP_PLUGINS_COMPONENTS__": ', "kov-test-button": KovTestButton',
    "//__APP_ROUTES__": gen.routes(["Home", "About"]),
    "//__APP_VIEWS_NAMES": "Home,About",
    "//__APP_FRAMES_NAMES": '"Frame1": Frame1',
    "//__APP_FRAMES__": frame,
    "//__APP_VIEWS__": home + about,
    "//__APP_DIALOGS_NAMES": "AskUser",
    "//__APP_DIALOGS__": ask,
    "//__APP_DATA__": gen.appData({ name: "Fixture", themes: ["default", "dark"], sidebar: { header: "Menu", items: SIDEBAR_ITEMS } }),
    "//__APP_USER_FUNCTIONS__":
      gen.userFunction({ name: "sum", args: ["a", "b"], code: "      return a + b;" }) +
      gen.userFunction({ name: "currentViewName", code: "      return view ? view.name : null;" }),
  });
  await fillPlaceholders(path.join(www, "index.html"), {
    "<!-- DIALOGS -->": gen.dialogContainers(["AskUser"]),
    "<!-- USER_SCRIPTS -->": '<script src="app/scripts/fixture.js"></script>\r',
  });
  await fs.writeFile(path.join(scripts, "fixture.js"), "window.trace = [];\n");
  await fs.writeFile(path.join(scripts, "pluginscomps.js"), TEST_COMPONENT);
  await fs.appendFile(
    path.join(scripts, "applangs.js"),
    [
      "const appLangs = [];",
      'appLangs["en"] = { language: { name: "English" }, resources: { Greeting: "Hello", Farewell: "Bye" },',
      `  sidebar: { header: "Menu", items: ${SIDEBAR_ITEMS} } };`,
      'appLangs["es"] = { language: { name: "Español" }, resources: { Greeting: "Hola" },',
      '  sidebar: { header: "Menú" },',
      '  views: { Home: { Button1: { caption: "Pulsar", title: "Púlsame" } }, About: { Label1: { caption: "Sobre nosotros" } } },',
      '  frames: { Frame1: { Button2: { caption: "Marco" } } } };',
      "",
    ].join("\n"),
  );
  await fs.writeFile(path.join(styles, "scaled.css"), "html, body { width: 360px; height: 640px; }\n");
  await fs.writeFile(path.join(styles, "dark.css"), "body { background-color: rgb(1, 2, 3); }\n");
  await fs.copyFile(path.join(programDir(), "Themes", "default.rtl.css"), path.join(styles, "default.rtl.css"));
  return www;
}

const trace = (page) => page.evaluate(() => window.trace.slice());
const waitForTrace = (page, entry) => page.waitForFunction((wanted) => window.trace.includes(wanted), entry);

describe("run-time", () => {
  let browser;
  let www;
  before(async () => {
    browser = await launchBrowser();
    www = await buildFixtureApp();
  });
  after(async () => {
    await browser?.close();
  });

  test("app events of the start run in order, with the start view shown", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForTrace(page, "domready");
      await waitForTrace(page, "show:Home");
      const events = await trace(page);
      const order = ["plugin-object:function", "instanced:function", "created:Fixture", "mounted", "domready"];
      assert.deepEqual(events.filter((entry) => order.includes(entry)), order);
      assert.ok(events.indexOf("create:Home") < events.indexOf("show:Home"));
      assert.ok(events.includes("viewchange:Home"));
      assert.equal(await page.evaluate(() => document.title), "Fixture");
    });
  });

  test("the global app is usable before the root exists and is the root afterwards", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForTrace(page, "show:Home");
      const facts = await page.evaluate(() => ({
        pluginReady: app.pluginReady,
        sum: app.sum(2, 3),
        current: app.currentViewName(),
        radioSeesApp: app._getLoadedFrames().Frame1.Radio1.app === app,
        viewSeesRoot: app._getLoadedViews().Home.app.sum(1, 1),
        name: app.name,
      }));
      assert.deepEqual(facts, { pluginReady: true, sum: 5, current: "Home", radioSeesApp: true, viewSeesRoot: 2, name: "Fixture" });
    });
  });

  test("unknown paths show the start view; views stay alive and show and hide on every visit", async () => {
    await withApp(
      browser,
      www,
      async ({ page }) => {
        await waitForTrace(page, "show:Home");
        assert.equal(await page.evaluate(() => app.$route.fullPath), "/Home");
        await page.evaluate(() => app.$router.push({ path: "/About", query: { id: "7" } }));
        await waitForTrace(page, "show:About");
        assert.deepEqual(await page.evaluate(() => app.query), { id: "7" });
        await page.evaluate(() => app.$router.push("/Home"));
        await page.waitForFunction(() => window.trace.filter((entry) => entry === "show:Home").length === 2);
        const events = await trace(page);
        assert.deepEqual(
          events.filter((entry) => /^(create|show|hide):/.test(entry)),
          ["create:Home", "show:Home", "create:About", "hide:Home", "show:About", "hide:About", "show:Home"],
        );
        assert.equal(await page.evaluate(() => app.query), false);
        // A hidden view leaves the page (kept alive outside it) once its
        // leaving transition ends; a busy machine may take seconds for that.
        await page.locator("#About").waitFor({ state: "detached" });
      },
      { pagePath: "index.html#/no/such/view" },
    );
  });

  test("a dialog opens and closes through show() and hide(), tracking the active dialog", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForTrace(page, "show:Home");
      // Bootstrap ignores hide() while the modal is still opening.
      await page.evaluate(
        () =>
          new Promise((resolve) => {
            $("#AskUser").one("shown.bs.modal", resolve);
            app._getLoadedDialogs().AskUser.show();
          }),
      );
      await waitForTrace(page, "show:AskUser:true");
      assert.equal(await page.evaluate(() => app._getActiveDialog()?.name), "AskUser");
      await page.evaluate(() => app._getLoadedDialogs().AskUser.hide());
      await waitForTrace(page, "hide:AskUser:null");
      assert.equal(await page.evaluate(() => app.activeDialog), null);
    });
  });

  test("page and view events reach the app and the view", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForTrace(page, "show:Home");
      await page.mouse.click(300, 600);
      await page.keyboard.press("KeyQ");
      // A swipe is a quick drag: made in the page at once, so that a busy
      // machine delivering the mouse's steps slowly does not make it a slow
      // drag, which is no swipe.
      await page.evaluate(() => {
        const at = (type, x, y) =>
          document.elementFromPoint(300, 500).dispatchEvent(
            new PointerEvent(type, { bubbles: true, clientX: x, clientY: y, pointerType: "mouse", isPrimary: true }),
          );
        at("pointerdown", 300, 500);
        at("pointermove", 225, 503);
        at("pointerup", 150, 505);
      });
      const events = await trace(page);
      for (const entry of ["app-click", "view-click:Home", "keydown:q", "app-swipe-left", "view-swipe-left:Home"]) {
        assert.ok(events.includes(entry), `missing ${entry} in ${events}`);
      }
    });
  });

  test("window events reach the app: resize, message, colour scheme", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForTrace(page, "show:Home");
      await page.setViewportSize({ width: 800, height: 600 });
      await waitForTrace(page, "resize");
      await page.evaluate(() => window.postMessage("ping", "*"));
      await waitForTrace(page, "message:ping");
      await page.emulateMedia({ colorScheme: "dark" });
      await waitForTrace(page, "dark:true");
    });
  });

  test("device events: hardware buttons listen after deviceready, repeated states are reported once", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForTrace(page, "show:Home");
      await page.evaluate(() => {
        document.dispatchEvent(new Event("backbutton"));
        document.dispatchEvent(new Event("deviceready"));
        document.dispatchEvent(new Event("backbutton"));
        document.dispatchEvent(new Event("pause"));
        document.dispatchEvent(new Event("pause"));
        document.dispatchEvent(new Event("resume"));
        window.dispatchEvent(new Event("offline"));
        document.dispatchEvent(new Event("offline"));
        window.dispatchEvent(new Event("online"));
      });
      const events = (await trace(page)).filter((entry) => /^(back|deviceready|pause|resume|offline|online)$/.test(entry));
      assert.deepEqual(events, ["deviceready", "back", "pause", "resume", "offline", "online"]);
    });
  });

  test("a control runs its handler with its script object, in a view and through a frame", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForTrace(page, "show:Home");
      const button = page.locator("#Button1");
      assert.equal(await button.getAttribute("class"), "btn btn-primary");
      assert.equal(await button.getAttribute("title"), "Press me");
      assert.equal(await button.getAttribute("tabindex"), "3");
      await button.click();
      await page.locator("#Button1", { hasText: "Clicked" }).waitFor();
      const frameButton = page.locator(".Frame1-Button2");
      assert.equal(await frameButton.getAttribute("id"), "Button2-f6g7h8i9j0");
      await frameButton.click();
      await page.locator(".Frame1-Button2", { hasText: "Frame clicked" }).waitFor();
      const events = await trace(page);
      assert.ok(events.includes("button1:true:true"), String(events));
      assert.ok(events.includes("button2:true"), String(events));
      await page.evaluate(() => {
        app._getLoadedViews().Home.Button1.hidden = true;
      });
      await page.locator("#Button1").waitFor({ state: "hidden" });
    });
  });

  test("script errors reach the JavaScript error and render error events", async () => {
    await withApp(
      browser,
      www,
      async ({ page }) => {
        await waitForTrace(page, "show:Home");
        await page.evaluate(() => setTimeout(() => nothingHere()));
        await page.waitForFunction(() => window.trace.some((entry) => entry.startsWith("error:")));
        assert.ok((await trace(page)).includes("error:Uncaught ReferenceError: nothingHere is not defined:true"));
        await page.locator("text=Broken").click();
        await waitForTrace(page, "render-error:kaboom");
      },
      { allow: [/nothingHere/, /kaboom/] },
    );
  });

  test("resources and control texts follow the app's language, views created later included", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForTrace(page, "show:Home");
      assert.equal(await page.evaluate(() => app.resource("Greeting")), "Hello");
      await page.evaluate(() => (app.language = "es"));
      await page.locator("#Button1", { hasText: "Pulsar" }).waitFor();
      assert.equal(await page.locator("#Button1").getAttribute("title"), "Púlsame");
      await page.locator(".Frame1-Button2", { hasText: "Marco" }).waitFor();
      const spanish = await page.evaluate(() => ({
        greeting: app.resource("Greeting"),
        farewell: app.resource("Farewell"),
        missing: app.resource("Nothing"),
        languageName: app.languageName,
        header: app.sidebar.header,
        items: app.sidebar.items.length,
        lang: document.documentElement.lang,
      }));
      assert.deepEqual(spanish, { greeting: "Hola", farewell: "Bye", missing: undefined, languageName: "Español", header: "Menú", items: 2, lang: "es" });
      await page.evaluate(() => app.$router.push("/About"));
      await page.locator("#Label1", { hasText: "Sobre nosotros" }).waitFor();
      await page.evaluate(() => (app.language = "en"));
      await page.locator("#Label1", { hasText: "About us" }).waitFor();
      await page.evaluate(() => app.$router.push("/Home"));
      await page.locator("#Button1", { hasText: "Press" }).waitFor();
      assert.equal(await page.locator("#Button1").getAttribute("title"), "Press me");
      assert.equal(await page.evaluate(() => app.sidebar.header), "Menu");
    });
  });

  test("switching the theme points the theme link at the other theme", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForTrace(page, "show:Home");
      await page.evaluate(() => (app.theme = "dark"));
      await page.waitForFunction(() => getComputedStyle(document.body).backgroundColor === "rgb(1, 2, 3)");
      assert.match(await page.evaluate(() => document.getElementById("app-theme").href), /app\/styles\/dark\.css$/);
    });
  });

  // The project stores the direction as typed; the compiler links the .rtl
  // theme sheet for "rtl" in any letter case, and the page must follow it.
  test("the text direction sets the page direction and the theme sheet, in any letter case", async () => {
    for (const [textDirection, dir] of [
      ["RTL", "rtl"],
      ["rtl", "rtl"],
      ["ltr", "ltr"],
    ]) {
      const started = await copyTemplate();
      await fillPlaceholders(path.join(started, "app", "scripts", "app.js"), {
        "//__APP_DATA__": gen.appData({ name: "Direction", textDirection }),
      });
      await withApp(browser, started, async ({ page }) => {
        assert.equal(await page.evaluate(() => document.documentElement.dir), dir, `start with ${textDirection}`);
      });
    }

    await withApp(browser, www, async ({ page }) => {
      await waitForTrace(page, "show:Home");
      const facts = () =>
        page.evaluate(() => ({ dir: document.documentElement.dir, href: document.getElementById("app-theme").getAttribute("href") }));
      for (const [textDirection, dir, href] of [
        ["RTL", "rtl", "app/styles/default.rtl.css"],
        ["ltr", "ltr", "app/styles/default.css"],
        ["Rtl", "rtl", "app/styles/default.rtl.css"],
      ]) {
        await page.evaluate((value) => (app.textDirection = value), textDirection);
        await page.waitForFunction((wanted) => document.documentElement.dir === wanted, dir).catch(() => {});
        assert.deepEqual(await facts(), { dir, href }, `switched to ${textDirection}`);
        // Let the sheet finish loading before the next switch: changing the
        // link while its sheet is on the way aborts that request.
        await page.waitForFunction((wanted) => {
          const sheet = document.getElementById("app-theme").sheet;
          return !!sheet && !!sheet.href && sheet.href.endsWith(wanted);
        }, href);
      }
    });
  });

  test("the sidebar opens, reports the clicked item and closes", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForTrace(page, "show:Home");
      assert.equal(await page.locator("#Home .kov-sidebar .offcanvas-title").textContent(), "Menu");
      await page.evaluate(() => app.showSidebar());
      await page.locator("#Home .kov-sidebar.show").waitFor();
      await page.locator("#Home .kov-sidebar button", { hasText: "Team" }).click();
      await waitForTrace(page, "sidebar:1.0");
      await page.locator("#Home .kov-sidebar.show").waitFor({ state: "detached" });
      assert.deepEqual(await page.evaluate(() => ({ ...app.sidebar.item })), { index: 1, subindex: 0 });
    });
  });
});
