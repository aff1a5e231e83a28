// The target browser's judgement of resource values and translations, in the
// app they were compiled into, for the test that holds the compiler and the
// run-time to it (tests/command/compiledvalues_test.cpp):
//
//     node valuejudge.mjs <case.json>     # prints the judgement as JSON
//
// case.json: { "www": <the compiled app's www folder>,
//              "values": [{ "id": <name>, "text": <the value as written> }],
//              "resources": [<resource names>], "translation": <code>,
//              "names": [<the names the compiler takes the page to define>],
//              "undefined": [<names the compiler said nothing defines, or
//                             defines only after the table: "x", "app.x">],
//              "later": [<those of them said to be defined after the
//                         table, and what as: "x" or "app.x">] }
//
// Each value as typed is judged by Chromium's parser (a page of its own):
// whether it is one expression (it parses as the one assignment expression
// a computed key holds, and inside parentheses, followed on the next line
// by more: a line comment after the whole value is part of it). Before the app's language table runs, a script put into its page
// evaluates each that is (a value shown as text, or the error it throws),
// reads every name the page defines then, and asks of each name the
// compiler refused whether reading it throws there (a member of the app:
// whether the app lacks it). Then the app runs: its resources in its own
// language and in the translation, the errors its JavascriptError event
// heard, and what else the page reported; once the page is loaded, whether
// each name said to come after the table is there.
import fs from "node:fs";
import path from "node:path";
import { launchBrowser, openPage, serveFolder } from "../harness.mjs";
import { pageNames } from "../../../tools/page-names.mjs";

// Whether each text parses as a classic script of a page of its own, never
// run (in a branch not taken). Runs in that page.
function parseEach(texts) {
  return texts.map((text) => {
    let parsed = true;
    const listen = (event) => {
      parsed = false;
      event.preventDefault();
    };
    window.addEventListener("error", listen);
    const element = document.createElement("script");
    element.textContent = `if (false) {\n${text}\n}`;
    try {
      document.body.appendChild(element);
    } catch {
      parsed = false;
    }
    element.remove();
    window.removeEventListener("error", listen);
    return parsed;
  });
}

// Runs in the app's page, before applangs.js.
function probe(values, ones, undefinedNames, pageNamesSource) {
  const show = (value) => {
    if (value === undefined) return "undefined";
    if (typeof value === "function") return "function";
    if (typeof value === "bigint") return `bigint ${value}`;
    if (typeof value === "symbol") return "symbol";
    if (value instanceof Date) return `Date ${value.getTime()}`;
    if (value instanceof RegExp) return `RegExp ${value}`;
    if (typeof value === "number") return Object.is(value, -0) ? "number -0" : `number ${value}`;
    try {
      return `${typeof value} ${JSON.stringify(value, (_, item) => (typeof item === "bigint" ? `${item}n` : item))}`;
    } catch {
      return `${typeof value} ${String(value)}`;
    }
  };
  const verdicts = values.map(({ text }, index) => {
    const one = ones[index];
    if (!one) return { one };
    try {
      return { one, shown: show((0, eval)(`(${text}\n)`)) };
    } catch (error) {
      return { one, error: error?.name ?? "Error", message: String(error?.message ?? error) };
    }
  });
  const names = new Function(`return (${pageNamesSource})();`)();
  const undefinedRead = {};
  for (const name of undefinedNames) {
    if (name.startsWith("app.")) {
      undefinedRead[name] = typeof app[name.slice(4)] === "undefined";
      continue;
    }
    try {
      (0, eval)(name);
      undefinedRead[name] = false;
    } catch (error) {
      undefinedRead[name] = error instanceof ReferenceError;
    }
  }
  return { verdicts, names, undefinedRead, show: String(show) };
}

const input = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const browser = await launchBrowser();
// One expression: the one assignment expression a computed key holds, and
// inside parentheses, each followed on the next line by more.
const blank = await browser.context.newPage();
await blank.setContent("<!DOCTYPE html><html><body></body></html>");
const parsed = await blank.evaluate(parseEach, input.values.flatMap(({ text }) => [`({[${text}\n]: 0});`, `(${text}\n);`]));
const ones = input.values.map((_, i) => parsed[2 * i] && parsed[2 * i + 1]);
await blank.close();
const index = path.join(input.www, "index.html");
const html = fs.readFileSync(index, "utf8");
const table = '<script src="app/scripts/applangs.js"></script>';
if (!html.includes(table)) throw new Error("the compiled index.html loads no applangs.js");
fs.writeFileSync(path.join(input.www, "probe.js"),
  `window.__probe = (${probe})(${JSON.stringify(input.values)}, ${JSON.stringify(ones)}, ${JSON.stringify(input.undefined)}, ${JSON.stringify(String(pageNames))});\n`);
fs.writeFileSync(index, html.replace(table, `<script src="probe.js"></script>\n  ${table}`));

const server = await serveFolder(input.www);
try {
  const watched = await openPage(browser, server.url + "index.html", {
    allow: [/failed when the app loaded it and is left out/],
  });
  const mounted = await watched.page
    .waitForFunction(() => globalThis.KovApp?.mounted === true, null, { timeout: 60000 })
    .then(() => true, () => false);
  const probed = await watched.page.evaluate(() => window.__probe);
  const resources = (code) =>
    watched.page.evaluate(
      async ([names, code, showSource]) => {
        const show = new Function(`return (${showSource});`)();
        app.language = code;
        await new Promise((resolve) => setTimeout(resolve, 0));
        const own = typeof appLangs === "undefined" ? {} : appLangs[code]?.resources ?? {};
        return Object.fromEntries(
          names.map((name) => [name, { present: Object.hasOwn(own, name), shown: show(app.resource(name)) }]),
        );
      },
      [input.resources, code, probed.show],
    );
  const own = mounted ? await resources(await watched.page.evaluate(() => app.defaultLanguage)) : {};
  const translated = mounted ? await resources(input.translation) : {};
  const errors = mounted ? await watched.page.evaluate(() => window.appErrors ?? []) : [];
  // The module scripts run once the page is read.
  await watched.page.waitForLoadState("load");
  const laterDefined = await watched.page.evaluate((names) => {
    const there = (name) => {
      if (name.startsWith("app.")) return typeof app[name.slice(4)] === "function";
      try {
        return (0, eval)(`typeof ${name}`) !== "undefined";
      } catch {
        return false;
      }
    };
    return Object.fromEntries(names.map((name) => [name, there(name)]));
  }, input.later ?? []);
  const given = new Set(input.names);
  console.log(
    JSON.stringify({
      mounted,
      verdicts: probed.verdicts,
      missingNames: probed.names.filter((name) => !given.has(name) && name !== "__probe"),
      undefinedRead: probed.undefinedRead,
      laterDefined,
      own,
      translated,
      errors,
      problems: watched.problems,
    }),
  );
  await watched.close();
} finally {
  await browser.close();
  await server.close();
}
