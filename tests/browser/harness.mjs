// Browser test harness: serves a folder over HTTP on 127.0.0.1, drives
// Debian's Chromium through playwright-core, and records every console error,
// uncaught page error, failed request, HTTP error and request outside the
// served origin of the pages it opens, so that a test fails on any of them.
//
//   const browser = await launchBrowser();          // once per test file
//   const www = await copyTemplate();               // or compileProject(...)
//   await withApp(browser, www, async ({ page }) => { ... });
//   await browser.close();
import { spawn } from "node:child_process";
import { once } from "node:events";
import { rmSync } from "node:fs";
import fs from "node:fs/promises";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

// Never a browser of playwright's own: always the system's.
const CHROMIUM_PATH = "/usr/bin/chromium";
const CHROMIUM_ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
  // Pages are drawn by the processor in one step, without the software GPU
  // process compositing them a second time.
  "--disable-gpu-compositing",
  // The browser's own address-bar popup, which a headless browser preloads
  // into a renderer of its own at every launch and never shows.
  "--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup",
  // One renderer for every page: each test's server listens on a port of
  // its own, and a renderer started for every page cost more than the page.
  "--renderer-process-limit=1",
];

// The staged program folder, given by CTest (see CMakeLists.txt).
export function programDir() {
  const dir = process.env.VANTARO_PROGRAM_DIR;
  if (!dir) {
    throw new Error("VANTARO_PROGRAM_DIR must name the staged program folder");
  }
  return dir;
}

// Temporary folders live until the test process ends.
const tempDirs = [];
process.on("exit", () => {
  for (const dir of tempDirs) {
    rmSync(dir, { recursive: true, force: true });
  }
});

export async function makeTempDir(prefix = "vantaro-browser-") {
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), prefix));
  tempDirs.push(dir);
  return dir;
}

// ---------------------------------------------------------------------------
// Static HTTP server

const CONTENT_TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".webapp": "application/x-web-app-manifest+json",
  ".map": "application/json; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".jpeg": "image/jpeg",
  ".gif": "image/gif",
  ".webp": "image/webp",
  ".ico": "image/x-icon",
  ".woff": "font/woff",
  ".woff2": "font/woff2",
  ".mp3": "audio/mpeg",
  ".mp4": "video/mp4",
};

// Serves the files below `root` (GET and HEAD; a folder serves its
// index.html). Resolves to { url, close() } once it listens on 127.0.0.1 at a
// free port; `url` ends with "/".
export async function serveFolder(root) {
  const base = path.resolve(root);
  const server = http.createServer(async (request, response) => {
    try {
      if (request.method !== "GET" && request.method !== "HEAD") {
        response.writeHead(405).end();
        return;
      }
      const urlPath = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
      let file = path.resolve(base, `.${urlPath}`);
      if (file !== base && !file.startsWith(base + path.sep)) {
        response.writeHead(403).end();
        return;
      }
      let stat = await fs.stat(file).catch(() => null);
      if (stat?.isDirectory()) {
        file = path.join(file, "index.html");
        stat = await fs.stat(file).catch(() => null);
      }
      if (!stat?.isFile()) {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("Not found");
        return;
      }
      const body = await fs.readFile(file);
      response.writeHead(200, {
        "Content-Type": CONTENT_TYPES[path.extname(file).toLowerCase()] ?? "application/octet-stream",
        "Content-Length": body.length,
        "Cache-Control": "no-store",
      });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch (error) {
      response.writeHead(500).end(String(error));
    }
  });
  server.listen(0, "127.0.0.1");
  await once(server, "listening");
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    // Chromium keeps spare connections open (some never carry a request);
    // waiting for them to time out would hold the test for minutes.
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}

// ---------------------------------------------------------------------------
// Browser and pages

// How long any wait gives up after: a guard against a hang, minutes.
export const HANG_GUARD_MS = 5 * 60 * 1000;

// One Chromium with a fresh profile. close() ends it and removes the profile.
export async function launchBrowser() {
  const userDataDir = await makeTempDir("vantaro-chromium-");
  // Playwright takes the profile folder as an argument of its own (it refuses
  // --user-data-dir among the browser arguments).
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM_PATH,
    headless: true,
    args: CHROMIUM_ARGS,
    timeout: HANG_GUARD_MS,
  });
  // Every wait of a page (a function, a selector, a navigation) gives up
  // only after a hang guard, not after playwright's 30 s, which a busy
  // machine may take: what a test asserts is what the page did.
  context.setDefaultTimeout(HANG_GUARD_MS);
  return {
    context,
    async close() {
      await context.close();
      await fs.rm(userDataDir, { recursive: true, force: true });
    },
  };
}

// Follows the requests of `page` and resolves to settled(frames): a function
// that resolves once what the page set going before the call has come to its
// end, every request it made finished or failed and every task it queued run
// (a task of the frames' own, queued after them, has run), so that what they
// report (a failed request, a late console error) has been reported. A
// media stream, which a page may keep open as long as it plays, is not
// waited for. Call it after the listeners that record what a page reports,
// which then hear each request's end first.
export function followRequests(page) {
  const pending = new Set();
  let idle = [];
  page.on("request", (request) => {
    if (request.resourceType() !== "media") {
      pending.add(request);
    }
  });
  const ended = (request) => {
    if (pending.delete(request) && pending.size === 0) {
      for (const wake of idle.splice(0)) {
        wake();
      }
    }
  };
  page.on("requestfinished", ended);
  page.on("requestfailed", ended);
  const drained = () =>
    new Promise((resolve, reject) => {
      if (pending.size === 0) {
        resolve();
        return;
      }
      const guard = setTimeout(() => {
        idle = idle.filter((wake) => wake !== done);
        reject(new Error(`Requests still open after the hang guard: ${[...pending].map((r) => r.url()).join(", ")}`));
      }, HANG_GUARD_MS);
      const done = () => {
        clearTimeout(guard);
        resolve();
      };
      idle.push(done);
    });
  return async function settled(frames = [page.mainFrame()]) {
    // A task may start a request, and a request's end queue a task: round
    // by round until a round starts none.
    for (let round = 0; round < 20; round++) {
      await drained();
      for (const frame of frames) {
        await frame.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
      }
      if (pending.size === 0) {
        return;
      }
    }
    throw new Error(`The page kept starting requests: ${[...pending].map((r) => r.url()).join(", ")}`);
  };
}

// Resolves once condition() holds, looked at every 20 ms: for what a page
// reports through the browser's events (a response, a console message),
// which come in their own time. Rejects after the hang guard, naming what.
export async function eventually(condition, what) {
  const deadline = Date.now() + HANG_GUARD_MS;
  while (!condition()) {
    if (Date.now() > deadline) {
      throw new Error(`Not seen within the hang guard: ${what}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Resolves once `page` has run every timer of its own due within `ms` from
// now: a timer of that delay queued now runs after each one due before it,
// so what a timer of that period started earlier would have done (another
// tick) has been done by then. How a test shows that something timed did
// not happen, without a pause of its own.
export function timersDue(page, ms) {
  return page.evaluate((delay) => new Promise((resolve) => setTimeout(resolve, delay)), ms);
}

// Addresses that never leave the page: inline data and the page's own blobs.
const LOCAL_SCHEMES = new Set(["data:", "blob:"]);

// The HTTP origin of an address; a WebSocket counts as its server's HTTP
// origin.
function httpOrigin(address) {
  const target = new URL(address);
  if (target.protocol === "ws:" || target.protocol === "wss:") {
    target.protocol = target.protocol === "ws:" ? "http:" : "https:";
  }
  return target.origin;
}

// Opens `url` in a new page and watches it. `allow` lists regular
// expressions for console errors and page errors a test provokes on purpose.
// A compiled app never loads anything from the network: every request and
// WebSocket must stay on the origin of `url` (the test's own server) or on
// one of `reach`, the origins of further loopback servers a test starts on
// purpose. Resolves to { page, problems, settled(), assertClean(), close() }
// (settled as followRequests gives it).
export async function openPage(browser, url, { allow = [], reach = [] } = {}) {
  const page = await browser.context.newPage();
  const problems = [];
  const allowed = (text) => allow.some((pattern) => pattern.test(text));
  const servedOrigin = new URL(url).origin;
  const reachable = new Set([servedOrigin, ...reach.map(httpOrigin)]);
  const checkAddress = (kind, address) => {
    if (!LOCAL_SCHEMES.has(new URL(address).protocol) && !reachable.has(httpOrigin(address))) {
      problems.push(`${kind} outside ${servedOrigin}: ${address}`);
    }
  };
  page.on("request", (request) => checkAddress("request", request.url()));
  page.on("websocket", (socket) => checkAddress("WebSocket", socket.url()));
  page.on("console", (message) => {
    if ((message.type() === "error" || message.type() === "warning") && !allowed(message.text())) {
      problems.push(`console ${message.type()}: ${message.text()} (${message.location().url})`);
    }
  });
  page.on("pageerror", (error) => {
    if (!allowed(error.message)) {
      problems.push(`uncaught: ${error.stack ?? error.message}`);
    }
  });
  page.on("requestfailed", (request) => {
    problems.push(`request failed: ${request.url()} (${request.failure()?.errorText})`);
  });
  page.on("response", (response) => {
    if (response.status() >= 400) {
      problems.push(`HTTP ${response.status()}: ${response.url()}`);
    }
  });
  const settled = followRequests(page);
  await page.goto(url, { waitUntil: "load" });
  return {
    page,
    problems,
    settled,
    assertClean() {
      if (problems.length) {
        throw new Error(`The page reported problems:\n  ${problems.join("\n  ")}`);
      }
    },
    close: () => page.close(),
  };
}

// Serves `folder`, opens `pagePath` below it, runs `check({ page, url,
// problems, settled })` and then fails on any problem the page reported,
// once what the page set going has ended (settled, see followRequests).
// `allow` and `reach` as for openPage.
export async function withApp(browser, folder, check, { pagePath = "index.html", allow = [], reach = [] } = {}) {
  const server = await serveFolder(folder);
  try {
    const watched = await openPage(browser, server.url + pagePath, { allow, reach });
    try {
      try {
        await watched.page.waitForFunction(() => globalThis.KovApp?.mounted === true);
      } catch (error) {
        throw new Error(`The app did not mount (${error.message})\n  ${watched.problems.join("\n  ")}`);
      }
      await check({ page: watched.page, url: server.url, problems: watched.problems, settled: watched.settled });
      await watched.settled();
      watched.assertClean();
    } finally {
      await watched.close();
    }
  } finally {
    await server.close();
  }
}

// ---------------------------------------------------------------------------
// Apps to test

// Replaces every occurrence of each key of `fills` in `file` by its value.
export async function fillPlaceholders(file, fills) {
  let text = await fs.readFile(file, "utf8");
  for (const [placeholder, value] of Object.entries(fills)) {
    text = text.split(placeholder).join(value);
  }
  await fs.writeFile(file, text);
}

// A copy of the staged template's www folder, with the three page placeholders
// that every compile fills before anything else filled the way the compiler
// fills them for the default theme: the run-time script (`builder` names the
// release or debug file), the theme (the program's default theme copied
// beside the app's styles) and the layout style sheet. Every other
// placeholder stays as the template has it.
export async function copyTemplate({ builder = "builder.min.js", style = "scaled" } = {}) {
  const www = path.join(await makeTempDir(), "www");
  await fs.cp(path.join(programDir(), "Template", "www"), www, { recursive: true });
  await fs.copyFile(path.join(programDir(), "Themes", "default.css"), path.join(www, "app", "styles", "default.css"));
  // The compiler writes the app icon; a raw template gets the default one.
  await fs.copyFile(path.join(programDir(), "Images", "icon.png"), path.join(www, "app", "images", "icon.png"));
  await fillPlaceholders(path.join(www, "index.html"), {
    "<!-- BUILDER_JS -->": `<script src="app/scripts/${builder}"></script>`,
    APP_THEME: "default",
    APP_STYLE: style,
  });
  return www;
}

// Compiles a project with the staged command-line compiler, in a private
// home folder, and resolves to the compiled app's www folder. The project
// folder is copied first (without the compile output and cache that a local
// run may have left there, so the test compiles from the sources), and the
// compile writes nothing into the source tree. `args` are the compiler's
// switches, e.g. ["/debug"]. `plugins` lists plug-in folders (each
// <vendor folder>/<plug-in folder>) to install in the private home's user
// plug-ins folder before the compile.
export async function compileProject(projectFile, args = [], { plugins = [] } = {}) {
  const work = await makeTempDir("vantaro-compile-");
  const projectDir = path.join(work, "project");
  const sourceDir = path.dirname(projectFile);
  const generated = new Set(["compiled", "__cache", "__history"].map((name) => path.join(sourceDir, name)));
  await fs.cp(sourceDir, projectDir, { recursive: true, filter: (source) => !generated.has(source) });
  // The home folder runCompiler gives the compile (see there).
  const userPlugins = path.join(work, "home", "Documents", "Quorvel", "Vantaro", "Plugins");
  for (const plugin of plugins) {
    const folder = path.resolve(plugin);
    const target = path.join(userPlugins, path.basename(path.dirname(folder)), path.basename(folder));
    await fs.cp(folder, target, { recursive: true });
  }
  const copied = path.join(projectDir, path.basename(projectFile));
  await runCompiler(copied, args);
  return path.join(projectDir, "compiled", "www");
}

// Runs the staged command-line compiler on a project file in place (its
// output goes to compiled/ beside it, its cache to __cache/), with a private
// home folder beside the project. Resolves to what it printed; rejects when
// it exits with an error.
export async function runCompiler(projectFile, args = []) {
  const home = path.join(path.dirname(path.dirname(projectFile)), "home");
  await fs.mkdir(home, { recursive: true });
  const env = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, ".config"),
    XDG_DATA_HOME: path.join(home, ".local", "share"),
    XDG_CACHE_HOME: path.join(home, ".cache"),
    QT_QPA_PLATFORM: "offscreen",
  };
  const cli = spawn(path.join(programDir(), "VantaroCLI"), [projectFile, ...args], { env, stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  cli.stdout.on("data", (chunk) => (output += chunk));
  cli.stderr.on("data", (chunk) => (output += chunk));
  const [code] = await once(cli, "close");
  if (code !== 0) {
    throw new Error(`VantaroCLI exited with ${code}:\n${output}`);
  }
  return output;
}
