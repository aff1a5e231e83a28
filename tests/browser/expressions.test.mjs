// Values and code the way JavaScript has them, compiled by the staged
// command-line compiler and run in Chromium: resource values and a
// translation that are expressions (texts joined, over two lines too,
// undefined, NaN, Infinity, a call, an array with a hole, a pattern, a date
// made) hold what the browser makes of the text as typed; bodies with
// `super` (a user function, an app event, a control's click), a `using`
// declaration and names of Unicode 15.1 and 16 run as written. The app
// loads without a console error. tests/data/apppanels/app is the project,
// with these records added.
//
// A value that throws when the app loads (a resource, a translation, a
// translated property, the sidebar's items) costs itself alone: the app
// starts, every other value of every language is there, a translation that
// failed gives way to the app's own value, and the app's JavascriptError
// event hears of each failure by the value's name. So does a value that
// throws only when the run-time reads it to show it (a list whose items
// throw, a text whose getter throws or that holds a BigInt): the view
// shows, and the rest of it and of its language.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { launchBrowser, makeTempDir, runCompiler, withApp } from "./harness.mjs";

const SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "data", "apppanels", "app");

// As typed into the resources panel (ResourcesPanelTest types the same).
const VALUES = [
  '"a" + "b"',
  '"a" +\n  "b"',
  "undefined",
  "NaN",
  "Infinity",
  "(() => 1)()",
  "[1, , 2]",
  "/ab+c/i",
  "new Date(0)",
  // A line comment after the whole value: its line ends there.
  '"c" // note',
  "[1, 2] // note",
  '"d"\n// a line of its own',
];

const cdata = (text) => `<![CDATA[${text}]]>`;

const FUNCTIONS = [
  ["kind", "v", "return super.toString.call(v);"],
  [
    "disposal",
    "",
    'const log = [];\n{\n  using r = { [Symbol.dispose]() { log.push("disposed"); } };\n  log.push("body");\n}\nreturn log.join(",");',
  ],
  // U+30FB (Unicode 15.1 makes it part of a name) and U+105C0 (a letter of
  // Unicode 16).
  ["named", "", "let a\u30FBb = 20, \u{105C0} = 22;\nreturn a\u30FBb + \u{105C0};"],
];

// A copy of the project, its project file and its Main view changed by
// the functions given, compiled; resolves to the compiled app's www folder.
async function compiledCopy({ project = (text) => text, main = (text) => text }) {
  const dir = path.join(await makeTempDir("vantaro-expressions-"), "project");
  await fs.cp(SOURCE, dir, { recursive: true, filter: (source) => !["compiled", "__cache"].includes(path.basename(source)) });
  const file = path.join(dir, "Panels.kov");
  await fs.writeFile(file, project(await fs.readFile(file, "utf8")));
  const view = path.join(dir, "__project", "views", "Main.xml");
  await fs.writeFile(view, main(await fs.readFile(view, "utf8")));
  await runCompiler(file);
  return path.join(dir, "compiled", "www");
}

const expressions = {
  project(text) {
    const resources = VALUES.map((value, i) => `<Resource><Name>r${i}</Name><Value>${cdata(value)}</Value></Resource>`).join("");
    const translated =
      '<Resource><Name>joined</Name><Value>"x"</Value><Languages><Language Code="es"><Value>' +
      cdata('"Adi" +\n  "\u00f3s"') +
      "</Value></Language></Languages></Resource>";
    const functions = FUNCTIONS.map(
      ([name, argument, code]) =>
        `<Function><Name>${name}</Name><Arguments>` +
        (argument ? `<Argument><Name>${argument}</Name><Type>mixed</Type><Description>x</Description></Argument>` : "") +
        `</Arguments><Code>${cdata(code)}</Code></Function>`,
    ).join("");
    return text
      .replace("</Resources>", resources + translated + "</Resources>")
      .replace("</Functions>", functions + "</Functions>")
      .replace("</Views>", `</Views><Events><MountedEvent>${cdata("app.mountedKind = super.toString.call(null);")}</MountedEvent></Events>`);
  },
  main(text) {
    const button =
      '<Control Role="3001"><Name>Probe</Name><Top>100</Top><Left>20</Left><Width>120</Width><Height>40</Height>' +
      `<Text>${cdata("Probe")}</Text><ClickEvent>${cdata("app.clickedKind = super.toString.call([]);")}</ClickEvent></Control>`;
    return text.replace("</Controls>", button + "</Controls>");
  },
};

// Values that parse and read only names the page defines, and throw when
// the page evaluates them: [resource, own value, Spanish translation].
const THROWING = [
  ["nullMember", "null.x", null],
  ["badJson", 'JSON.parse("{")', null],
  ["mixed", "1n + 1", '"uno"'],
  ["digits", "(1).toFixed(101)", null],
  ["translated", '"Fine"', 'JSON.parse("{")'],
];
// A value of every other kind the table holds, throwing.
const THROWING_SIDEBAR = '[{"text": "Home"}].concat(null.items)';
const THROWING_PROPERTY = '"Hola " + undefined.name';

const throwing = {
  project(text) {
    const resources =
      VALUES.map((value, i) => `<Resource><Name>r${i}</Name><Value>${cdata(value)}</Value></Resource>`).join("") +
      THROWING.map(
        ([name, own, es]) =>
          `<Resource><Name>${name}</Name><Value>${cdata(own)}</Value>` +
          (es ? `<Languages><Language Code="es"><Value>${cdata(es)}</Value></Language></Languages>` : "") +
          "</Resource>",
      ).join("");
    return text.replace("</Resources>", resources + "</Resources>").replace(
      "</Views>",
      "</Views><Events><JavascriptErrorEvent>" +
        cdata("(window.appErrors ||= []).push(self.error.message);") +
        "</JavascriptErrorEvent></Events>" +
        `<Sidebar><Items>${cdata(THROWING_SIDEBAR)}</Items><Languages><Language Code="es"><Items>` +
        `${cdata(THROWING_SIDEBAR)}</Items></Language></Languages></Sidebar>`,
    );
  },
  main: (text) => text.replace('<text><![CDATA["Hola"]]></text>', `<text>${cdata(THROWING_PROPERTY)}</text>`),
};

// One Chromium for the whole file: each block only opens pages of its own
// servers, and a start of the browser costs more than a block's pages.
let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

describe("a value that throws when the app loads", () => {
  let www;
  before(async () => {
    // Each parses and reads only what the page defines: the compile takes it.
    www = await compiledCopy(throwing);
  });

  test("costs itself alone, named in the app's errors", async () => {
    await withApp(
      browser,
      www,
      async ({ page }) => {
        // Each failure once, in every place it is evaluated (the app's own
        // sidebar items are the root's data too).
        const expected = new Map([
          ['The resource "nullMember" of the language "en"', 1],
          ['The resource "badJson" of the language "en"', 1],
          ['The resource "mixed" of the language "en"', 1],
          ['The resource "digits" of the language "en"', 1],
          ['The resource "translated" of the language "es"', 1],
          ['The sidebar items of the language "en"', 2],
          ['The sidebar items of the language "es"', 1],
          ['The "text" of the control "Title" in "Main" of the language "es"', 1],
        ]);
        const total = [...expected.values()].reduce((sum, count) => sum + count, 0);
        await page.waitForFunction((count) => (window.appErrors ?? []).length >= count, total);
        const errors = await page.evaluate(() => window.appErrors);
        const named = (error) => [...expected.keys()].find((start) => error.includes(start + " failed when the app loaded it"));
        assert.deepEqual(errors.filter((error) => !named(error)), []);
        for (const [start, count] of expected) {
          assert.equal(errors.filter((error) => named(error) === start).length, count, `${start}\n${errors.join("\n")}`);
        }

        const own = await page.evaluate(
          ([values, throwing]) => ({
            values: values.map((_, i) => app.resource(`r${i}`)).map(String),
            typed: values.map((text) => String((0, eval)(`(${text}\n)`))),
            throwing: throwing.map(([name]) => [name, app.resource(name)]),
            farewell: app.resource("farewell"),
            title: document.querySelector("#Title")?.textContent.trim(),
          }),
          [VALUES, THROWING],
        );
        assert.deepEqual(own.values, own.typed);
        assert.deepEqual(own.throwing, [["nullMember", undefined], ["badJson", undefined], ["mixed", undefined], ["digits", undefined], ["translated", "Fine"]]);
        assert.equal(own.farewell, "Goodbye");
        assert.equal(own.title, "Hello");

        await page.evaluate(() => {
          app.language = "es";
        });
        await page.waitForFunction(() => app.resource("farewell") === "Adiós");
        const es = await page.evaluate(() => ({
          mixed: app.resource("mixed"),
          translated: app.resource("translated"),
          title: app.languageName,
        }));
        // The translation that failed gives way to the app's own value.
        assert.deepEqual(es, { mixed: "uno", translated: "Fine", title: "Spanish" });
      },
      { allow: [/failed when the app loaded it and is left out/] },
    );
  });
});

// Values that evaluate and throw only when read whole: a list whose every
// reading throws, a text whose getter throws, a text holding a BigInt (a
// literal, written as it stands).
const PROXY_LIST = "new Proxy([], { get() { throw 2; } })";
const GETTER_TEXT = "({ get x() { throw 1; } })";
const BIGINT_TEXT = "{a: 1n}";

const readThrowing = {
  project: (text) =>
    text.replace(
      "</Views>",
      "</Views><Events><JavascriptErrorEvent>" +
        cdata("(window.appErrors ||= []).push(self.error.message);") +
        "</JavascriptErrorEvent></Events>" +
        `<Sidebar><Items>${cdata('[{"text": "Home"}, {"text": "More"}]')}</Items><Languages><Language Code="es"><Items>` +
        `${cdata(PROXY_LIST)}</Items></Language></Languages></Sidebar>`,
    ),
  main(text) {
    const control = (role, name, top, own, es) =>
      `<Control Role="${role}"><Name>${name}</Name><Top>${top}</Top><Left>20</Left><Width>120</Width><Height>40</Height>` +
      `<Languages><Language Code="es"><text>${cdata(es)}</text></Language></Languages><Text>${cdata(own)}</Text></Control>`;
    return text
      .replace('<text><![CDATA["Hola"]]></text>', `<text>${cdata(GETTER_TEXT)}</text>`)
      .replace("</Controls>", control(3001, "Probe", 100, "Probe", BIGINT_TEXT) + control(1010, "Other", 160, "Other", '"Otro"') + "</Controls>");
  },
};

const ownReadThrowing = {
  project: (text) => text.replace("</Views>", `</Views><Sidebar><Items>${cdata(PROXY_LIST)}</Items></Sidebar>` +
    "<Events><JavascriptErrorEvent>" + cdata("(window.appErrors ||= []).push(self.error.message);") +
    "</JavascriptErrorEvent></Events>"),
};

describe("a value that throws when the run-time reads it", () => {
  let translated;
  let own;
  before(async () => {
    translated = await compiledCopy(readThrowing);
    own = await compiledCopy(ownReadThrowing);
  });

  const allow = { allow: [/failed when the app read it and is left out/] };
  const errorsOf = (page, count) =>
    page.waitForFunction((n) => (window.appErrors ?? []).length >= n, count).then(() => page.evaluate(() => window.appErrors));
  const shown = (page) =>
    page.evaluate(() => ({
      title: document.querySelector("#Title")?.textContent.trim(),
      probe: document.querySelector("#Probe")?.textContent.trim(),
      other: document.querySelector("#Other")?.textContent.trim(),
      items: [...document.querySelectorAll(".kov-sidebar .list-group-item")].map((item) => item.textContent.trim()),
    }));

  test("costs itself alone when the language switches, named in the app's errors", async () => {
    await withApp(
      browser,
      translated,
      async ({ page }) => {
        assert.deepEqual(await shown(page), { title: "Hello", probe: "Probe", other: "Other", items: ["Home", "More"] });
        await page.evaluate(() => {
          app.language = "es";
        });
        const errors = await errorsOf(page, 3);
        const expected = [
          'The sidebar items of the language "es"',
          'The "text" of the control "Title" in "Main" of the language "es"',
          'The "text" of the control "Probe" in "Main" of the language "es"',
        ];
        assert.deepEqual(
          errors.map((error) => expected.find((start) => error.includes(start + " failed when the app read it"))).sort(),
          [...expected].sort(),
          errors.join("\n"),
        );
        // The rest of the view and of the language: the other control's
        // translation, the resources, the sidebar's own items.
        await page.waitForFunction(() => document.querySelector("#Other")?.textContent.trim() === "Otro");
        assert.deepEqual(await shown(page), { title: "Hello", probe: "Probe", other: "Otro", items: ["Home", "More"] });
        assert.equal(await page.evaluate(() => app.resource("farewell")), "Adiós");
        // Back and again: each is named once.
        await page.evaluate(() => {
          app.language = "en";
        });
        await page.waitForFunction(() => document.querySelector("#Other")?.textContent.trim() === "Other");
        await page.evaluate(() => {
          app.language = "es";
        });
        await page.waitForFunction(() => document.querySelector("#Other")?.textContent.trim() === "Otro");
        await page.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
        assert.equal((await page.evaluate(() => window.appErrors)).length, 3);
      },
      allow,
    );
  });

  test("the app's own sidebar items cost themselves alone: the start view shows", async () => {
    await withApp(
      browser,
      own,
      async ({ page }) => {
        const errors = await errorsOf(page, 1);
        assert.equal(errors.length, 1);
        assert.match(errors[0], /The sidebar items of the language "en" failed when the app read it and is left out: 2$/);
        assert.deepEqual(await shown(page), { title: "Hello", probe: undefined, other: undefined, items: [] });
      },
      allow,
    );
  });
});

describe("expressions and newer code in the compiled app", () => {
  let www;
  before(async () => {
    www = await compiledCopy(expressions);
  });

  test("values evaluate as typed and bodies run as written", async () => {
    await withApp(browser, www, async ({ page }) => {
      const mismatches = await page.evaluate((values) => {
        // The browser's own reading of the typed text is the measure.
        const same = (a, b) => {
          if (a instanceof Date && b instanceof Date) return a.getTime() === b.getTime();
          if (a instanceof RegExp && b instanceof RegExp) return String(a) === String(b);
          if (Array.isArray(a) && Array.isArray(b)) {
            return a.length === b.length && a.every((_, i) => i in b && same(a[i], b[i])) && [...a.keys()].every((i) => (i in a) === (i in b));
          }
          return Object.is(a, b);
        };
        return values
          .map((text, i) => [text, app.resource(`r${i}`), (0, eval)(`(${text}\n)`)])
          .filter(([, got, typed]) => !same(got, typed))
          .map(([text, got]) => `${text}: ${String(got)}`);
      }, VALUES);
      assert.deepEqual(mismatches, []);
      assert.equal(await page.evaluate(() => 1 in app.resource("r6")), false, "the hole stays a hole");

      assert.equal(await page.evaluate(() => app.kind([])), "[object Array]");
      assert.equal(await page.evaluate(() => app.disposal()), "body,disposed");
      assert.equal(await page.evaluate(() => app.named()), 42);
      assert.equal(await page.evaluate(() => app.mountedKind), "[object Null]");
      await page.click("#Probe");
      await page.waitForFunction(() => app.clickedKind !== undefined);
      assert.equal(await page.evaluate(() => app.clickedKind), "[object Array]");

      await page.evaluate(() => {
        app.language = "es";
      });
      await page.waitForFunction(() => app.resource("joined") === "Adi\u00f3s");
    });
  });
});
