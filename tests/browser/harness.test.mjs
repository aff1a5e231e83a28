// The harness itself: what it counts as a problem of a page. Every browser
// test relies on it to fail a page that reaches beyond its own server.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { launchBrowser, makeTempDir, openPage, serveFolder } from "./harness.mjs";

const PIXEL = "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";

describe("harness", () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test("a request or WebSocket outside the served origin is a problem, inline data and blobs are not", async () => {
    // Another server on the loopback: a different origin all the same.
    const otherDir = await makeTempDir();
    await fs.writeFile(path.join(otherDir, "other.js"), "window.otherLoaded = true;\n");
    const other = await serveFolder(otherDir);
    const otherOrigin = new URL(other.url).origin;
    const socketUrl = `${otherOrigin.replace("http:", "ws:")}/socket`;
    const dir = await makeTempDir();
    await fs.writeFile(path.join(dir, "own.js"), "window.ownLoaded = true;\n");
    await fs.writeFile(
      path.join(dir, "index.html"),
      [
        "<!DOCTYPE html><html><head>",
        '<link rel="icon" href="data:,">',
        '<script src="own.js"></script>',
        `<script src="${other.url}other.js"></script>`,
        "</head><body>",
        `<img src="${PIXEL}">`,
        "<script>",
        "const blob = URL.createObjectURL(new Blob(['window.blobLoaded = true;'], { type: 'text/javascript' }));",
        "const script = document.createElement('script'); script.src = blob; document.head.append(script);",
        `const socket = new WebSocket("${socketUrl}");`,
        "socket.onerror = () => { window.socketDone = true; };",
        "</script>",
        "</body></html>",
      ].join("\n"),
    );
    const server = await serveFolder(dir);
    const served = new URL(server.url).origin;
    try {
      for (const [reach, expected] of [
        [[], [`request outside ${served}: ${other.url}other.js`, `WebSocket outside ${served}: ${socketUrl}`]],
        [[otherOrigin], []],
      ]) {
        // The other server speaks no WebSocket: the refused handshake is
        // the browser's own complaint, allowed here.
        const watched = await openPage(browser, `${server.url}index.html`, { reach, allow: [/WebSocket/] });
        try {
          await watched.page.waitForFunction(() => window.ownLoaded && window.otherLoaded && window.blobLoaded && window.socketDone);
          assert.deepEqual(watched.problems, expected, `reach ${reach}`);
        } finally {
          await watched.close();
        }
      }
    } finally {
      await server.close();
      await other.close();
    }
  });
});
