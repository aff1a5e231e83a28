// What the functions, resources and languages panels write reaches the
// compiled app: tests/data/apppanels/app is the project those panels save
// in the environment's own test (its user function, resource and
// translation records are compared there with what the panels write).
// Compiled by the staged command-line compiler and run in Chromium: the
// function is a member of app, the resource is read by name, and switching
// app.language translates the label and the resource.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, makeTempDir, programDir, withApp } from "./harness.mjs";

const PROJECT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "data", "apppanels", "app", "Panels.kov");

// One Chromium for the whole file: each block only opens pages of its own
// servers, and a start of the browser costs more than a block's pages.
let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

describe("records of the app panels in the compiled app", () => {
  let www;
  before(async () => {
    www = await compileProject(PROJECT);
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

// Values typed in the panels that name the placeholders of the app's own
// templates. Each value holds every placeholder of the staged index.html and
// app.js, read from the templates themselves: it must reach the compiled app
// as typed, once, whatever the compiler fills before or after it, and the app
// must still load. A value searched again for a later placeholder got that
// placeholder's content pasted inside (a head line got the dialogs' elements,
// a view's code the plug-in objects) or lost the name.
describe("values that name the templates' placeholders", () => {
  let www;
  let values;
  before(async () => {
    const template = path.join(programDir(), "Template", "www");
    const pageNames = new Set(
      (await fs.readFile(path.join(template, "index.html"), "utf8")).match(/<!-- [A-Z_]+ -->|\b[A-Z]+_[A-Z_]*[A-Z]\b/g),
    );
    const scriptNames = new Set(
      (await fs.readFile(path.join(template, "app", "scripts", "app.js"), "utf8")).match(/^\/\/__[A-Za-z_]+$/gm),
    );
    // Guards against a pattern that no longer finds the templates' markers.
    assert.ok(pageNames.has("<!-- DIALOGS -->") && pageNames.has("APP_THEME"), [...pageNames].join(" "));
    assert.ok(scriptNames.has("//__APP_DATA__") && scriptNames.size > 40, [...scriptNames].join(" "));
    const names = [...pageNames, ...scriptNames].join(" ");
    // Each value begins with its own word, so that it is found once.
    values = Object.fromEntries(
      ["name", "description", "head", "style", "created", "click", "function", "resource", "translation", "title", "view"].map(
        (what) => [what, `${what} ${names}`],
      ),
    );
    www = await compileProject(await projectWith(values));
  });

  test("reach the compiled app as typed, once", async () => {
    const count = async (file, text) => (await fs.readFile(path.join(www, file), "utf8")).split(text).length - 1;
    const where = {
      "index.html": [`<meta name="probe" content="${values.head}">`],
      "app/scripts/app.js": ["name", "description", "created", "click", "function", "title", "view"].map((what) => values[what]),
      "app/scripts/applangs.js": [values.resource, values.translation],
      "app/styles/shared.css": [values.style],
    };
    for (const [file, texts] of Object.entries(where)) {
      for (const text of texts) {
        assert.equal(await count(file, text), 1, `${file}: ${text.slice(0, 20)}`);
      }
    }

    await withApp(browser, www, async ({ page }) => {
      const seen = () =>
        page.evaluate(() => ({
          name: app.name,
          description: app.description,
          meta: document.querySelector('meta[name="description"]').content,
          head: document.querySelector('meta[name="probe"]').content,
          style: getComputedStyle(document.documentElement).getPropertyValue("--probe").trim(),
          created: window.probeCreated,
          function: app.greet(""),
          resource: app.resource("farewell"),
          title: document.querySelector("#Title .kov-label-text").textContent.trim(),
        }));
      assert.deepEqual(await seen(), {
        name: values.name,
        description: values.description,
        meta: `${values.name} - ${values.description}`,
        head: values.head,
        style: JSON.stringify(values.style),
        created: values.created,
        function: values.function,
        resource: values.resource,
        title: values.title,
      });
      // The label's click runs the view's code, then the app's.
      await page.click("#Title");
      await page.waitForFunction(() => window.probeClick !== undefined);
      assert.deepEqual(await page.evaluate(() => [window.probeView, window.probeClick]), [values.view, values.click]);
      await page.evaluate(() => {
        app.language = "es";
      });
      assert.equal(await page.evaluate(() => app.resource("farewell")), values.translation);
    });
  });
});

// A copy of the panels' project whose app values, function, resource,
// translation and label hold Values (see above). Resolves to its project file.
async function projectWith(values) {
  const dir = path.join(await makeTempDir("vantaro-placeholders-"), "app");
  await fs.cp(path.dirname(PROJECT), dir, { recursive: true });
  const js = JSON.stringify;
  const xml = (text) => text.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;");
  const edit = async (file, replacements) => {
    let text = await fs.readFile(path.join(dir, file), "utf8");
    for (const [from, to] of replacements) {
      assert.ok(text.includes(from), `${file}: ${from}`);
      text = text.replace(from, () => to);
    }
    await fs.writeFile(path.join(dir, file), text);
  };
  await edit(path.basename(PROJECT), [
    [
      "<Name>Panels</Name>",
      `<Name>${xml(values.name)}</Name>
    <Description>${xml(values.description)}</Description>
    <Style><![CDATA[:root { --probe: ${js(values.style)}; }]]></Style>
    <Metadata>
      <Custom><![CDATA[<meta name="probe" content="${values.head}">]]></Custom>
    </Metadata>
    <Events>
      <CreatedEvent><![CDATA[window.probeCreated = ${js(values.created)};]]></CreatedEvent>
      <ClickEvent><![CDATA[window.probeClick = ${js(values.click)};]]></ClickEvent>
    </Events>`,
    ],
    ['return "Hello, " + who + "!";', `return ${js(values.function)} + who;`],
    ['<Value><![CDATA["Goodbye"]]></Value>', `<Value><![CDATA[${js(values.resource)}]]></Value>`],
    ['<Value><![CDATA["Adiós"]]></Value>', `<Value><![CDATA[${js(values.translation)}]]></Value>`],
  ]);
  await edit(path.join("__project", "views", "Main.xml"), [
    [
      "<Text><![CDATA[Hello]]></Text>",
      `<Text><![CDATA[${values.title}]]></Text>
        <ClickEvent><![CDATA[window.probeView = ${js(values.view)};]]></ClickEvent>`,
    ],
  ]);
  return path.join(dir, path.basename(PROJECT));
}
