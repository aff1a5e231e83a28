// The target browser's judgement of pieces of script, for the tests that
// hold the compiler's verdicts to it (tests/command/codeverdicts_test.cpp):
//
//     node scriptjudge.mjs <cases.json>     # prints the verdicts as JSON
//
// cases.json is an array of
//   { "script": <text> }                        a classic script: parses?
//   { "script": <text>, "object": <text>,
//     "member": <name>, "source": <text> }      and the object literal
//                                               `object` (in the script)
//     has exactly the members "before", `member` and "after", and the
//     method `member` is `source` to its last character: a body in its
//     place is its method's whole body, and no more;
//   { "tables": true }                          the code points beyond
//     ASCII the browser takes at an identifier's start and within one
//     (ID_Start, ID_Continue), as ranges [first, last].
// A verdict is { "parses": bool, "message": <the browser's message> } (and
// "whole": bool for an object), or { "start": [...], "part": [...] }.
//
// Nothing a script holds is run: it is parsed in a branch never taken. An
// object literal is made (by the page's own eval) only once its script
// parses; it runs no method.
import fs from "node:fs";
import { launchBrowser } from "../harness.mjs";

function judge(cases) {
  const parse = (script) => {
    let message = null;
    const listen = (event) => {
      message = event.message;
      event.preventDefault();
    };
    window.addEventListener("error", listen);
    const element = document.createElement("script");
    element.textContent = "if (false) {\n" + script + "\n}";
    try {
      document.body.appendChild(element);
    } catch (error) {
      message = String(error.message);
    }
    element.remove();
    window.removeEventListener("error", listen);
    return message;
  };
  // Every code point from U+0080 on, surrogates aside, in one text; the
  // runs a property matches are its ranges (no run spans the surrogates:
  // U+E000 is no identifier character).
  let every = "";
  for (let cp = 0x80; cp < 0x110000; ++cp) {
    if (cp < 0xd800 || cp > 0xdfff) every += String.fromCodePoint(cp);
  }
  const ranges = (pattern) =>
    [...every.matchAll(pattern)].map(([run]) => {
      const lastUnit = run.charCodeAt(run.length - 1);
      const last = lastUnit >= 0xdc00 && lastUnit <= 0xdfff ? run.codePointAt(run.length - 2) : lastUnit;
      return [run.codePointAt(0), last];
    });
  return cases.map((c) => {
    if (c.tables) {
      return { start: ranges(/\p{ID_Start}+/gu), part: ranges(/\p{ID_Continue}+/gu) };
    }
    const message = parse(c.script);
    const verdict = { parses: message === null, message };
    if (verdict.parses && c.object !== undefined) {
      try {
        const made = (0, eval)("(" + c.object + ")");
        verdict.whole =
          JSON.stringify(Object.keys(made)) === JSON.stringify(["before", c.member, "after"]) &&
          String(made[c.member]) === c.source;
        if (!verdict.whole) verdict.message = "it parses into another object: the piece leaves its place";
      } catch (error) {
        verdict.whole = false;
        verdict.message = String(error.message);
      }
    }
    return verdict;
  });
}

const cases = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const browser = await launchBrowser();
try {
  const page = await browser.context.newPage();
  await page.setContent("<!DOCTYPE html><html><body></body></html>");
  console.log(JSON.stringify(await page.evaluate(judge, cases)));
} finally {
  await browser.close();
}
