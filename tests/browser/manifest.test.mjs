// The manifests of a compiled app as Chromium reads them: index.html links
// the progressive web app manifest, Chromium fetches and parses it without a
// complaint, and texts holding quotes and ampersands come through as the
// project holds them; the browser extension loads and runs the app in its
// pop-up page.
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";
import zlib from "node:zlib";
import { chromium } from "playwright-core";
import { compileProject, followRequests, launchBrowser, makeTempDir, withApp } from "./harness.mjs";

const MINIMAL_PROJECT = path.resolve("..", "data", "compiler", "minimal");

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// A copy of the minimal project whose App element gets `replacements`
// ([search, replace] pairs over the project file's text).
async function projectWith(replacements) {
  const dir = path.join(await makeTempDir("vantaro-manifest-"), "project");
  await fs.cp(MINIMAL_PROJECT, dir, { recursive: true });
  const file = path.join(dir, "MinimalApp.kov");
  let text = await fs.readFile(file, "utf8");
  for (const [search, replace] of replacements) {
    assert.ok(text.includes(search), `the project holds ${search}`);
    text = text.replace(search, replace);
  }
  await fs.writeFile(file, text);
  return file;
}

// A square PNG of one opaque colour, `side` pixels wide.
function pngOf(side, [red, green, blue]) {
  const chunk = (type, data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8 bits, truecolour, no interlace
  const row = Buffer.concat([Buffer.from([0]), Buffer.alloc(side * 3, Buffer.from([red, green, blue]))]);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(Buffer.alloc(row.length * side, row))),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// The page's manifest must make the app installable: Chromium reports no
// installability error (an icon of the wrong size, or none big enough, is
// one), and every icon it names is served as a PNG of the size it declares.
async function assertInstallable(page, url) {
  const cdp = await page.context().newCDPSession(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  const manifest = await cdp.send("Page.getAppManifest");
  const data = JSON.parse(manifest.data);
  assert.ok(data.icons.length > 0);
  for (const icon of data.icons) {
    const response = await page.request.get(new URL(icon.src, url).href);
    assert.equal(response.status(), 200, icon.src);
    assert.equal(response.headers()["content-type"], "image/png", icon.src);
    const bytes = await response.body();
    const size = `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
    assert.equal(size, icon.sizes, `${icon.src} is ${size}`);
  }
  return data;
}

test("Chromium reads the progressive web app manifest of a release build", async () => {
  const project = await projectWith([
    ["<Name>Minimal app</Name>", "<Name>Tom's \"Best\" Shop &amp; Co</Name>"],
    ["<Description>The smallest app the compiler tests build</Description>",
     "<Description>Orders &amp; \"deliveries\"</Description>"],
    ["<ProWebApp />",
     "<ProWebApp><CreateManifest>1</CreateManifest><ThemeColor>#336699</ThemeColor><BgColor>#fafafa</BgColor>" +
       "<Display>2</Display><Orientation>3</Orientation></ProWebApp>"],
  ]);
  const www = await compileProject(project);

  await withApp(browser, www, async ({ page, url }) => {
    const cdp = await page.context().newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.equal(manifest.url, `${url}manifest.json`);
    assert.deepEqual(manifest.errors, []);
    const data = JSON.parse(manifest.data);
    assert.equal(data.short_name, "Tom's \"Best\" Shop & Co");
    assert.equal(data.name, "Orders & \"deliveries\"");
    assert.equal(data.theme_color, "#336699");
    assert.equal(data.background_color, "#fafafa");
    assert.equal(data.display, "minimal-ui");
    assert.equal(data.orientation, "landscape-primary");
    // What Chromium made of it (the parsed form, where this Chromium reports it).
    if (manifest.manifest) {
      assert.equal(manifest.manifest.name, "Orders & \"deliveries\"");
      assert.equal(manifest.manifest.startUrl, `${url}index.html`);
      assert.equal(manifest.manifest.themeColor, "rgba(51,102,153,1)");
      assert.deepEqual(
        manifest.manifest.icons.map((icon) => icon.url),
        [`${url}app/images/icon-192.png`, `${url}app/images/icon-512.png`],
      );
    }
    await assertInstallable(page, url);
  });
});

test("A project icon smaller than the declared sizes still gives an installable app", async () => {
  // 128 pixels: below the 144 that Chromium asks of an installable app's
  // icon, and far from the 512 the manifest used to claim for it.
  const project = await projectWith([
    ["<ProWebApp />", "<Icon>small.png</Icon><ProWebApp><CreateManifest>1</CreateManifest></ProWebApp>"],
  ]);
  await fs.writeFile(path.join(path.dirname(project), "small.png"), pngOf(128, [200, 40, 40]));
  const www = await compileProject(project);
  // The master icon is the project's own, unresized.
  const master = await fs.readFile(path.join(www, "app", "images", "icon.png"));
  assert.equal(master.readUInt32BE(16), 128);

  await withApp(browser, www, async ({ page, url }) => {
    const data = await assertInstallable(page, url);
    assert.deepEqual(
      data.icons.map((icon) => icon.sizes),
      ["192x192", "512x512"],
    );
  });
});

test("A debug build from the command line links the manifest too", async () => {
  const project = await projectWith([["<ProWebApp />", "<ProWebApp><CreateManifest>1</CreateManifest></ProWebApp>"]]);
  const www = await compileProject(project, ["/debug"]);
  const index = await fs.readFile(path.join(www, "index.html"), "utf8");
  assert.ok(!index.includes("PROGRESSIVE_WEBAPP"));
  // The command-line compiler builds the platform files in debug mode too.
  assert.ok(index.includes('<link rel="manifest" href="manifest.json">'));
});

// The ID Chromium gives an extension loaded from a folder: the first 32 hex
// digits of the SHA-256 of the folder's path, each digit 0-f written as a-p.
function unpackedExtensionId(folder) {
  const hex = crypto.createHash("sha256").update(folder).digest("hex").slice(0, 32);
  return [...hex].map((digit) => String.fromCharCode(97 + parseInt(digit, 16))).join("");
}

test("Chromium loads the web extension and runs the app in its pop-up page", async () => {
  const project = await projectWith([
    ["<Name>Minimal app</Name>", "<Name>Tom's \"Best\" Shop &amp; Co</Name>"],
    ["<WebExtension />", "<WebExtension><CreateManifest>1</CreateManifest></WebExtension>"],
  ]);
  const extension = path.dirname(await compileProject(project));
  const manifest = JSON.parse(await fs.readFile(path.join(extension, "manifest.json"), "utf8"));
  assert.equal(manifest.name, "Tom's \"Best\" Shop & Co");
  const firefoxManifest = JSON.parse(await fs.readFile(path.join(extension, "manifest_firefox.json"), "utf8"));
  assert.equal(firefoxManifest.name, manifest.name);

  // A browser of its own: extensions are switched on at launch.
  const profile = await makeTempDir("vantaro-chromium-");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--no-first-run",
      `--disable-extensions-except=${extension}`, `--load-extension=${extension}`],
  });
  try {
    const page = await context.newPage();
    const problems = [];
    page.on("console", (message) => {
      if (message.type() === "error" || message.type() === "warning") problems.push(`console: ${message.text()}`);
    });
    page.on("pageerror", (error) => problems.push(`uncaught: ${error.message}`));
    page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
    const settled = followRequests(page);
    await page.goto(`chrome-extension://${unpackedExtensionId(extension)}/firefox.html`);
    // The app runs in the page's frame, sandboxed so that its templates may
    // be compiled at run time, at the size it was designed for.
    const frameElement = await page.waitForSelector("iframe");
    const box = await frameElement.boundingBox();
    assert.deepEqual([box.width, box.height], [360, 640]);
    const app = await frameElement.contentFrame();
    await app.waitForFunction(() => globalThis.KovApp?.mounted === true);
    await settled([page.mainFrame(), app]);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
