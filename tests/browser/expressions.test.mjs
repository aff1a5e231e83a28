// Values and code the way JavaScript has them, compiled by the staged
// command-line compiler and run in Chromium: resource values and a
// translation that are expressions (texts joined, over two lines too,
// undefined, NaN, Infinity, a call, an array with a hole, a pattern, a date
// made) hold what the browser makes of the text as typed; bodies with
// `super` (a user function, an app event, a control's click), a `using`
// declaration and names of Unicode 15.1 and 16 run as written. The app
// loads without a console error. tests/data/apppanels/app is the project,
// with these records added.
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

async function project() {
  const dir = path.join(await makeTempDir("vantaro-expressions-"), "project");
  await fs.cp(SOURCE, dir, { recursive: true, filter: (source) => !["compiled", "__cache"].includes(path.basename(source)) });
  const file = path.join(dir, "Panels.kov");
  let text = await fs.readFile(file, "utf8");
  const resources = VALUES.map((value, i) => `<Resource><Name>r${i}</Name><Value>${cdata(value)}</Value></Resource>`).join("");
  const translated =
    '<Resource><Name>joined</Name><Value>"x"</Value><Languages><Language Code="es"><Value>' +
    cdata('"Adi" +\n  "\u00f3s"') +
    "</Value></Language></Languages></Resource>";
  text = text.replace("</Resources>", resources + translated + "</Resources>");
  const functions = FUNCTIONS.map(
    ([name, argument, code]) =>
      `<Function><Name>${name}</Name><Arguments>` +
      (argument ? `<Argument><Name>${argument}</Name><Type>mixed</Type><Description>x</Description></Argument>` : "") +
      `</Arguments><Code>${cdata(code)}</Code></Function>`,
  ).join("");
  text = text.replace("</Functions>", functions + "</Functions>");
  text = text.replace("</Views>", `</Views><Events><MountedEvent>${cdata("app.mountedKind = super.toString.call(null);")}</MountedEvent></Events>`);
  await fs.writeFile(file, text);
  const main = path.join(dir, "__project", "views", "Main.xml");
  const button =
    '<Control Role="3001"><Name>Probe</Name><Top>100</Top><Left>20</Left><Width>120</Width><Height>40</Height>' +
    `<Text>${cdata("Probe")}</Text><ClickEvent>${cdata("app.clickedKind = super.toString.call([]);")}</ClickEvent></Control>`;
  await fs.writeFile(main, (await fs.readFile(main, "utf8")).replace("</Controls>", button + "</Controls>"));
  return file;
}

describe("expressions and newer code in the compiled app", () => {
  let browser;
  let www;
  before(async () => {
    browser = await launchBrowser();
    const file = await project();
    await runCompiler(file);
    www = path.join(path.dirname(file), "compiled", "www");
  });
  after(async () => {
    await browser?.close();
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
          .map((text, i) => [text, app.resource(`r${i}`), (0, eval)(`(${text})`)])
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
