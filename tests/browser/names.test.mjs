// Names of views, controls and functions, compiled by the staged command-line
// compiler and run in Chromium.
//
// Names that are JavaScript identifiers and hold a "$" (tests/data/names: the
// start view Start$, the frame Side$ shown through a frame control, the
// controls about$Title and note$): the start view renders and every style
// rule of those units and controls applies. A bare "$" in a selector would
// make the browser drop the rule, so the control would lose its designed box.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, makeTempDir, programDir, runCompiler, withApp } from "./harness.mjs";

const PROJECT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "data", "names", "Names.kov");
const EXAMPLE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "examples", "Hello");

// One Chromium for the whole file: each block only reads pages of its own
// servers, and a start of the browser costs more than most blocks' pages.
let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// The bundled example compiled once, for the blocks that only read the app.
let exampleCompile;
function compiledExample() {
  exampleCompile ??= compileProject(path.join(EXAMPLE, "Hello.kov"));
  return exampleCompile;
}

describe("names with a dollar sign", () => {
  let www;
  before(async () => {
    www = await compileProject(PROJECT);
  });

  test("keep the style rules of their views, frames and controls", async () => {
    await withApp(browser, www, async ({ page }) => {
      await page.waitForFunction(() => document.getElementById("about$Title") !== null);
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

// A copy of the bundled example in a temporary folder, each file passed
// through edit(relative path, text) first. Resolves to the project file.
async function editedExample(edit) {
  const from = EXAMPLE;
  const dir = path.join(await makeTempDir("vantaro-names-"), "project");
  await fs.cp(from, dir, {
    recursive: true,
    filter: (source) => !["compiled", "__cache"].includes(path.basename(source)),
  });
  for (const file of ["Hello.kov", ...(await fs.readdir(path.join(dir, "__project", "views"))).map((name) =>
    path.join("__project", "views", name),
  )]) {
    const target = path.join(dir, file);
    await fs.writeFile(target, edit(file, await fs.readFile(target, "utf8")));
  }
  return path.join(dir, "Hello.kov");
}

// Views whose names are not ASCII: the router matches the address as the
// browser keeps it, percent-encoded, so a link, a reload or Back reached the
// start view instead.
describe("views whose names are not ASCII", () => {
  let www;
  before(async () => {
    const project = await editedExample((file, text) => text.replaceAll("About", "ñame").replaceAll("Gallery", "名前"));
    for (const [from, to] of [
      ["About", "ñame"],
      ["Gallery", "名前"],
    ]) {
      const views = path.join(path.dirname(project), "__project", "views");
      await fs.rename(path.join(views, `${from}.xml`), path.join(views, `${to}.xml`));
    }
    await runCompiler(project);
    www = path.join(path.dirname(project), "compiled", "www");
  });

  test("are reached by their address, after a reload and through Back", async () => {
    await withApp(browser, www, async ({ page, url }) => {
      const shown = () => page.evaluate(() => app.$router.currentRoute.value.name);
      for (const name of ["ñame", "名前"]) {
        await page.goto(`${url}index.html#/${encodeURIComponent(name)}`);
        await page.waitForFunction((view) => app.$router.currentRoute.value.name === view, name);
        await page.reload();
        await page.waitForFunction(() => globalThis.KovApp?.mounted === true);
        assert.equal(await shown(), name);
        await page.evaluate(() => app.$router.push("/Main"));
        await page.waitForFunction(() => app.$router.currentRoute.value.name === "Main");
        await page.goBack();
        await page.waitForFunction((view) => app.$router.currentRoute.value.name === view, name);
        // App code pushes the name as written.
        await page.evaluate(() => app.$router.push("/Main"));
        await page.evaluate((view) => app.$router.push(`/${view}`), name);
        assert.equal(await shown(), name);
        assert.equal(await page.evaluate(() => location.hash), `#/${encodeURIComponent(name)}`);
      }
    });
  });
});

// A dialog named like a control of its app (the dialog Greeting renamed to
// "aboutButton", the name of a button of Main): the page found the button by
// the dialog's id when dialogs.aboutButton.show() ran, Bootstrap threw "Illegal
// invocation", no dialog showed and its backdrop covered the app until a
// reload, while the compile said "Success.". The compile refuses the pair
// now, naming both, and leaves the control out, so in the app it writes the
// dialog opens from its button and closes again, leaving no backdrop.
describe("a dialog named like a control of the app", () => {
  let output;
  let www;
  before(async () => {
    const project = await editedExample((file, text) => text.replaceAll("Greeting", "aboutButton"));
    const views = path.join(path.dirname(project), "__project", "views");
    await fs.rename(path.join(views, "Greeting.xml"), path.join(views, "aboutButton.xml"));
    output = await runCompiler(project).then(
      () => assert.fail("the compile succeeded"),
      (error) => error.message,
    );
    www = path.join(path.dirname(project), "compiled", "www");
  });

  test("is refused by the compiler, naming both", () => {
    assert.match(output, /The control "aboutButton" in "Main" bears the name of the dialog "aboutButton"/);
  });

  test("shows from its button in the app written, and closes without a trace", async () => {
    await withApp(browser, www, async ({ page }) => {
      assert.equal(await page.locator("#aboutButton").count(), 1, "one element of that id");
      await page.click("#logoButton");
      await page.locator("#aboutButton.modal.show").waitFor();
      await page.click("#closeButton");
      await page.locator("#aboutButton.modal.show").waitFor({ state: "detached" });
      await page.locator(".modal-backdrop").waitFor({ state: "detached" });
    });
  });
});

// The names the running app already has, taken from the page itself (the
// globals the run-time, its libraries and the browser fix, the app object's
// data and methods, the members of views and dialogs, what every object
// inherits) are refused as names of views, functions and controls, so that a
// new member of the run-time cannot reopen the fault of a view named
// hasOwnProperty, whose events all failed.
describe("names the run-time already uses", () => {
  let used;
  before(async () => {
    const www = await compiledExample();
    await withApp(browser, www, async ({ page }) => {
      used = await page.evaluate(() => {
        const frame = document.createElement("iframe");
        document.body.appendChild(frame);
        const blank = new Set(Object.getOwnPropertyNames(frame.contentWindow));
        frame.remove();
        const own = Object.getOwnPropertyNames(window);
        const inherited = Object.getOwnPropertyNames(Object.prototype);
        const members = (instance) => [...Object.keys(instance.$data), ...Object.keys(instance.$options.methods ?? {})];
        const units = [app._getCurrentView(), ...Object.values(app._getLoadedDialogs())];
        const controls = new Set(units.flatMap((unit) => Object.keys(unit.$data).filter((key) => unit[key]?.event === null)));
        return {
          globals: [
            ...own.filter((name) => !blank.has(name)),
            ...own.filter((name) => !Object.getOwnPropertyDescriptor(window, name).configurable),
            ...inherited,
          ],
          appMembers: [
            ...members(app).filter((name) => name !== "greet"),
            ...Object.keys(app.$.appContext.config.globalProperties),
            ...inherited,
          ],
          unitMembers: [
            ...units.flatMap(members).filter((name) => !controls.has(name)),
            ...Object.keys(Object.values(app._getLoadedFrames())[0]).filter((name) => name !== "footerLabel" && name !== "likeButton"),
            ...inherited,
          ],
        };
      });
    });
    // Names the scripts before app.js declare without a property of the
    // window: their top-level constants.
    const langs = await fs.readFile(path.join(programDir(), "Template", "www", "app", "scripts", "applangs.js"), "utf8");
    used.globals.push(...[...langs.matchAll(/^(?:const|let|class)\s+([\w$]+)/gm)].map((match) => match[1]));
    for (const list of Object.values(used)) {
      list.splice(0, list.length, ...new Set(list));
    }
  });

  test("are refused as names of views, functions and controls", async () => {
    assert.ok(used.globals.includes("app") && used.appMembers.includes("_getCurrentView") && used.unitMembers.includes("show"));
    const escape = (name) => name.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll('"', "&quot;");
    const project = await editedExample((file, text) => {
      if (file === "Hello.kov") {
        const functions = used.appMembers
          .map((name) => `<Function><Name>${escape(name)}</Name><Code><![CDATA[return 1;]]></Code></Function>`)
          .join("");
        const views = used.globals.map((name) => `<View Name="${escape(name)}" />`).join("");
        return text.replace("<Functions>", `<Functions>${functions}`).replace("<Views>", `<Views>${views}`);
      }
      if (file.endsWith("Main.xml")) {
        const controls = used.unitMembers
          .map((name) => `<Control Role="1010"><Name>${escape(name)}</Name></Control>`)
          .join("");
        return text.replace("<Controls>", `<Controls>${controls}`);
      }
      return text;
    });
    const output = await runCompiler(project).then(
      () => assert.fail("the compile succeeded"),
      (error) => error.message,
    );
    const missing = [
      ...used.globals.filter((name) => !output.includes(`Invalid name "${name}": `)),
      ...used.appMembers.filter((name) => !output.includes(`Invalid name "${name}" of an app function: `)),
      ...used.unitMembers.filter((name) => !output.includes(`Invalid control name "${name}" in "Main": `)),
    ];
    assert.deepEqual(missing, []);
  });
});

// The members the shipped router reads from a route record, taken from the
// declarations of the package whose build the run-time ships (a router that
// gains a member fails here until the compiler refuses it): a view named like
// one replaced that member of its own route, a blank app or a route option
// set without a word.
describe("names a view's route reads", () => {
  let members;
  before(async () => {
    const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "node_modules", "vue-router");
    const version = JSON.parse(await fs.readFile(path.join(root, "package.json"), "utf8")).version;
    const shipped = await fs.readFile(
      path.join(programDir(), "Template", "www", "app", "vendor", "vue-router", "vue-router.global.prod.js"),
      "utf8",
    );
    assert.match(shipped.slice(0, 200), new RegExp(`vue-router v${version.replaceAll(".", "\\.")}\\b`));
    const dist = path.join(root, "dist");
    let declarations = "";
    for (const file of (await fs.readdir(dist)).filter((name) => name.endsWith(".d.mts"))) {
      declarations += await fs.readFile(path.join(dist, file), "utf8");
    }
    const found = new Set();
    for (const match of declarations.matchAll(/interface (?:_RouteRecordBase|RouteRecord(?:SingleView|MultipleViews)(?:WithChildren)?|RouteRecordRedirect) extends [^{]*\{([^}]*)\}/g)) {
      for (const member of match[1].matchAll(/^\s*([A-Za-z_$][\w$]*)\??:/gm)) {
        found.add(member[1]);
      }
    }
    // The path options a record may set: PathParserOptions picks them.
    const picked = declarations.match(/type PathParserOptions = Pick<_PathParserOptions, ([^>]*)>/);
    assert.ok(picked, "the router declares no PathParserOptions");
    for (const option of picked[1].matchAll(/'([^']+)'/g)) {
      found.add(option[1]);
    }
    members = [...found];
  });

  test("are refused as names of views", async () => {
    assert.ok(["path", "component", "beforeEnter", "strict"].every((name) => members.includes(name)), members.join());
    const project = await editedExample((file, text) =>
      file === "Hello.kov" ? text.replace("<Views>", `<Views>${members.map((name) => `<View Name="${name}" />`).join("")}`) : text,
    );
    const output = await runCompiler(project).then(
      () => assert.fail("the compile succeeded"),
      (error) => error.message,
    );
    assert.deepEqual(
      members.filter((name) => !output.includes(`Invalid name "${name}": `)),
      [],
    );
  });
});

// The names the run-time's list of languages already has, taken from the
// running app (appLangs is an array: its length, the methods of arrays and
// of every object) are refused as language codes, of a translation language
// and of the app's own: appLangs["length"] = {...} threw "Invalid array
// length", and that language and every later one were missing from the app.
describe("names the list of languages already has", () => {
  let taken;
  before(async () => {
    const www = await compiledExample();
    await withApp(browser, www, async ({ page }) => {
      taken = await page.evaluate(() => {
        const own = Object.getOwnPropertyNames(appLangs).filter((name) => !Object.hasOwn(appLangs, name) || !appLangs[name]?.language);
        return [
          ...new Set([
            ...own,
            ...Object.getOwnPropertyNames(Array.prototype),
            ...Object.getOwnPropertyNames(Object.prototype),
          ]),
        ];
      });
    });
  });

  test("are refused as language codes", async () => {
    assert.ok(["length", "push", "constructor", "__proto__"].every((name) => taken.includes(name)), taken.join());
    const project = await editedExample((file, text) =>
      file === "Hello.kov"
        ? text.replace(
            "<Translations />",
            `<Translations>${taken.map((name, i) => `<Language><Code>${name}</Code><Name>L${i}</Name></Language>`).join("")}</Translations>`,
          )
        : text,
    );
    const output = await runCompiler(project).then(
      () => assert.fail("the compile succeeded"),
      (error) => error.message,
    );
    assert.deepEqual(
      taken.filter((name, i) => !output.includes(`Invalid name "${name}" of the translation language "L${i}": `)),
      [],
    );
    const own = await editedExample((file, text) =>
      file === "Hello.kov" ? text.replace("<Translations />", "<LanguageCode>length</LanguageCode><Translations />") : text,
    );
    const ownOutput = await runCompiler(own).then(
      () => assert.fail("the compile succeeded"),
      (error) => error.message,
    );
    assert.match(ownOutput, /Invalid name "length" of the app's language: the app's list of languages already has a member of this name\./);
  });
});
