// Every example of the product help pages runs in a real app: the help pages
// (program/Help/en-US/*.html) mark each example as <pre class="example"> with
// what it should produce, a console line (data-console) or an element
// (data-selector). The app they describe (tests/data/helpexamples) is
// compiled by the staged command-line compiler and each example runs in a
// fresh page in Chromium, where it must produce its result without any
// error, failed request or warning.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, launchBrowser, withApp } from "./harness.mjs";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const HELP = path.resolve(HERE, "..", "..", "program", "Help", "en-US");
const PROJECT = path.resolve(HERE, "..", "data", "helpexamples", "HelpExamples.kov");

function decode(html) {
  return html
    .replace(/&lt;/g, "<")
    .replace(/&gt;/g, ">")
    .replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'")
    .replace(/&amp;/g, "&");
}

function attribute(attributes, name) {
  const match = new RegExp(`${name}="([^"]*)"`).exec(attributes);
  return match ? decode(match[1]) : undefined;
}

async function helpExamples() {
  const examples = [];
  for (const file of (await fs.readdir(HELP)).filter((name) => name.endsWith(".html")).sort()) {
    const html = await fs.readFile(path.join(HELP, file), "utf8");
    const pattern = /<pre class="example"([^>]*)><code>([\s\S]*?)<\/code><\/pre>/g;
    for (let match; (match = pattern.exec(html)); ) {
      examples.push({
        file,
        code: decode(match[2]),
        console: attribute(match[1], "data-console"),
        selector: attribute(match[1], "data-selector"),
      });
    }
  }
  return examples;
}

const examples = await helpExamples();

describe("the examples of the help pages", () => {
  let browser;
  let www;
  before(async () => {
    browser = await launchBrowser();
    www = await compileProject(PROJECT, ["/debug"]);
  });
  after(async () => {
    await browser?.close();
  });

  test("there are examples, and each says what it produces", () => {
    assert.ok(examples.length >= 10, `only ${examples.length} examples found`);
    for (const example of examples) {
      assert.ok(example.console || example.selector, `an example of ${example.file} has no result:\n${example.code}`);
    }
  });

  examples.forEach((example, index) => {
    const title = example.code.split("\n")[0];
    test(`${example.file} #${index + 1}: ${title}`, async () => {
      await withApp(browser, www, async ({ page }) => {
        const lines = [];
        page.on("console", (message) => lines.push(message.text()));
        await page.waitForFunction(() => app.$route?.name === "Main");
        await page.evaluate((code) => new Function(code)(), example.code);
        if (example.console) {
          await waitFor(() => lines.includes(example.console), 30000);
          assert.ok(lines.includes(example.console), `no "${example.console}" among ${JSON.stringify(lines)}`);
        }
        if (example.selector) {
          await page.locator(example.selector).first().waitFor({ state: "visible" });
        }
      });
    });
  });
});

// A hang guard, not a bound: a passing example's line comes at once.
async function waitFor(condition, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (!condition() && Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
