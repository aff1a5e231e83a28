// Option values typed into the environment's options page, judged by the
// real tools: an app ID and a name that hold the configuration's
// placeholders (written as they stand), a name of 45 characters of which
// many lie beyond the basic plane, Electron settings and extra XML of
// Cordova. The Capacitor command line adds Android from the compiled
// project, Cordova adds and prepares Electron from it, and Chromium loads
// the compiled browser extension.
//
// The project comes from the environment's own test
// (OptionRulesPanelTest.AValueIsJudgedAsItsToolReadsItAndWrittenAsItStands in
// environment_tests), which types the values, saves with Ctrl+S, compiles
// with VantaroCLI and leaves the project where VANTARO_OPTION_VALUES_OUT
// says. Nothing is fetched: npm runs offline with a private HOME (as in
// capacitor.test.mjs and cordova.test.mjs).
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModules = path.join(here, "node_modules");
const cordovaBin = path.join(nodeModules, "cordova", "bin", "cordova");

const APP_ID = "com.example.x_APP_NAME_";
const APP_NAME = "My _SIGNING_OPTIONS_ app " + "\u{1F600}".repeat(20);

async function run(command, args, { cwd, env = {} } = {}) {
  const child = spawn(command, args, { cwd, env: { ...process.env, ...env }, stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  child.stdout.on("data", (chunk) => (output += chunk));
  child.stderr.on("data", (chunk) => (output += chunk));
  const [code] = await once(child, "close");
  return { code, output };
}

const readJson = async (file) => JSON.parse((await fs.readFile(file, "utf8")).replace(/^\uFEFF/, ""));

let work;
let compiled;
let npmEnv;

before(async () => {
  const binDir = process.env.VANTARO_TEST_BIN_DIR;
  assert.ok(binDir, "VANTARO_TEST_BIN_DIR must name the folder of the test programs");
  work = await fs.mkdtemp(path.join(os.tmpdir(), "vantaro-optionvalues-"));
  const home = path.join(work, "home");
  await fs.mkdir(home);
  npmEnv = {
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, ".config"),
    XDG_DATA_HOME: path.join(home, ".local", "share"),
    XDG_CACHE_HOME: path.join(home, ".cache"),
    npm_config_offline: "true",
    npm_config_cache: path.join(home, ".npm"),
    npm_config_ignore_scripts: "true",
    npm_config_update_notifier: "false",
    npm_config_fund: "false",
    npm_config_audit: "false",
    NODE_PATH: nodeModules,
    ELECTRON_SKIP_BINARY_DOWNLOAD: "1",
    CAPACITOR_TELEMETRY: "false",
    CI: "1",
  };
  const project = path.join(work, "project");
  const made = await run(
    path.join(binDir, "environment_tests"),
    ["--gtest_filter=OptionRulesPanelTest.AValueIsJudgedAsItsToolReadsItAndWrittenAsItStands"],
    {
      env: {
        VANTARO_OPTION_VALUES_OUT: project,
        QT_QPA_PLATFORM: "offscreen",
        QTWEBENGINE_DISABLE_SANDBOX: "1",
        QTWEBENGINE_CHROMIUM_FLAGS: "--disable-gpu",
      },
    },
  );
  assert.equal(made.code, 0, `the typed project was not made:\n${made.output}`);
  compiled = path.join(project, "compiled");
});

after(async () => {
  if (work) {
    await fs.rm(work, { recursive: true, force: true });
  }
});

test("Capacitor adds Android with the ID and the name as they were typed", async () => {
  const copy = path.join(work, "capacitor");
  await fs.cp(path.join(compiled, "capacitor"), copy, { recursive: true });
  await fs.symlink(nodeModules, path.join(copy, "node_modules"), "dir");
  for (const args of [["cap", "add", "android"], ["cap", "sync", "android"]]) {
    const result = await run("npx", args, { cwd: copy, env: npmEnv });
    assert.equal(result.code, 0, `npx ${args.join(" ")} failed:\n${result.output}`);
  }
  const synced = await readJson(path.join(copy, "android", "app", "src", "main", "assets", "capacitor.config.json"));
  assert.equal(synced.appId, APP_ID);
  assert.equal(synced.appName, APP_NAME);
  assert.equal(synced.webDir, "www");
});

test("Cordova reads config.xml with the extra XML and prepares Electron with the settings", async () => {
  const copy = path.join(work, "cordova");
  await fs.cp(path.join(compiled, "cordova"), copy, { recursive: true });
  const cordova = async (args) => {
    const result = await run(process.execPath, [cordovaBin, ...args, "--no-telemetry"], { cwd: copy, env: npmEnv });
    assert.equal(result.code, 0, `cordova ${args.join(" ")} failed:\n${result.output}`);
  };
  await cordova(["platform", "add", path.join(nodeModules, "cordova-electron")]);
  await cordova(["prepare", "electron"]);
  const www = path.join(copy, "platforms", "electron", "www");
  const settings = await readJson(path.join(www, "cdv-electron-settings.json"));
  assert.equal(settings.browserWindow.width, 640);
  const config = await fs.readFile(path.join(copy, "config.xml"), "utf8");
  assert.match(config, /<preference name="Fullscreen" value="true" \/>\s*<\/widget>/);
  assert.ok(config.includes(`id="${APP_ID}"`));
  const pkg = await readJson(path.join(www, "package.json"));
  assert.equal(pkg.name, APP_ID);
});

test("Chromium loads the browser extension under its name of 45 characters", async () => {
  // An unpacked extension's ID comes from its folder's path.
  const extension = path.join(work, "extension");
  await fs.cp(compiled, extension, { recursive: true });
  const { createHash } = await import("node:crypto");
  const id = [...createHash("sha256").update(extension).digest("hex").slice(0, 32)]
    .map((c) => String.fromCharCode(97 + parseInt(c, 16)))
    .join("");
  const profile = await fs.mkdtemp(path.join(work, "profile-"));
  const result = await run("/usr/bin/chromium", [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--no-first-run", `--user-data-dir=${profile}`, `--load-extension=${extension}`,
    `--disable-extensions-except=${extension}`, "--dump-dom", `chrome-extension://${id}/manifest.json`,
  ]);
  const shown = result.output.match(/<pre[^>]*>([\s\S]*)<\/pre>/);
  assert.ok(shown, `Chromium did not load the extension:\n${result.output.slice(-2000)}`);
  const manifest = JSON.parse(shown[1].replace(/&quot;/g, '"').replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&"));
  assert.equal(manifest.name, APP_NAME);
});
