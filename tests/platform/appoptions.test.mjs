// A project whose every option was set through the environment's options
// panel, judged by the real tools: the Cordova command line adds and
// prepares its Android, browser, Electron and iOS platforms, the Capacitor
// command line adds and syncs Android and iOS, and Chromium reads the
// progressive web app manifest of the compiled app, which runs without an
// error.
//
// The project comes from the environment's own test
// (AppOptionsTools.AProjectSetThroughThePanelCompiles in
// environment_tests): it types and clicks every field of the
// panel, saves with the main window's Save, compiles with Compile, and
// leaves the project folder where VANTARO_OPTIONS_PROJECT_OUT says.
//
// Nothing is fetched: the platforms come from this folder's node_modules,
// npm runs offline with a private HOME (as in cordova.test.mjs and
// capacitor.test.mjs).
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { launchBrowser, withApp } from "../browser/harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModules = path.join(here, "node_modules");
const cordovaBin = path.join(nodeModules, "cordova", "bin", "cordova");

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
  work = await fs.mkdtemp(path.join(os.tmpdir(), "vantaro-appoptions-"));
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
    ["--gtest_filter=AppOptionsTools.AProjectSetThroughThePanelCompiles"],
    {
      env: {
        VANTARO_OPTIONS_PROJECT_OUT: project,
        QT_QPA_PLATFORM: "offscreen",
        QTWEBENGINE_DISABLE_SANDBOX: "1",
        QTWEBENGINE_CHROMIUM_FLAGS: "--disable-gpu",
      },
    },
  );
  assert.equal(made.code, 0, `the panel's project was not made:\n${made.output}`);
  compiled = path.join(project, "compiled");
});

after(async () => {
  if (work) {
    await fs.rm(work, { recursive: true, force: true });
  }
});

test("Cordova adds and prepares Android, the browser, Electron and iOS with the panel's options", async () => {
  const copy = path.join(work, "cordova");
  await fs.cp(path.join(compiled, "cordova"), copy, { recursive: true });
  const cordova = async (args) => {
    const result = await run(process.execPath, [cordovaBin, ...args, "--no-telemetry"], { cwd: copy, env: npmEnv });
    assert.equal(result.code, 0, `cordova ${args.join(" ")} failed:\n${result.output}`);
  };
  for (const platform of ["android", "browser", "electron", "ios"]) {
    await cordova(["platform", "add", path.join(nodeModules, `cordova-${platform}`)]);
  }
  await cordova(["prepare"]);

  const android = path.join(copy, "platforms", "android", "app", "src", "main");
  const strings = await fs.readFile(path.join(android, "res", "values", "cdv_strings.xml"), "utf8");
  assert.match(strings, /<string name="app_name">Options Shop<\/string>/);
  const androidConfig = await fs.readFile(path.join(android, "res", "xml", "config.xml"), "utf8");
  for (const preference of [
    '<preference name="orientation" value="landscape" />',
    '<preference name="fullscreen" value="true" />',
    '<preference name="StatusBarStyle" value="lightcontent" />',
    '<preference name="android-minSdkVersion" value="26" />',
    '<preference name="android-targetSdkVersion" value="35" />',
    // The extra XML of the Configuration page.
    '<preference name="BackgroundColor" value="0xff123456" />',
  ]) {
    assert.ok(androidConfig.includes(preference), `Android config.xml lacks ${preference}`);
  }
  const gradle = await readJson(path.join(copy, "platforms", "android", "cdv-gradle-config.json"));
  assert.equal(gradle.MIN_SDK_VERSION, 26);
  assert.equal(gradle.SDK_VERSION, 35);
  assert.equal(gradle.PACKAGE_NAMESPACE, "com.example.options.android");
  // The adaptive icons of the Android page.
  await fs.access(path.join(android, "res", "mipmap-xxxhdpi-v26", "ic_launcher_foreground.png"));

  const electronSettings = await readJson(
    path.join(copy, "platforms", "electron", "www", "cdv-electron-settings.json"),
  );
  assert.equal(electronSettings.browserWindow.width, 900);
  assert.equal(electronSettings.browserWindow.height, 700);

  const iosConfig = await fs.readFile(path.join(copy, "platforms", "ios", "App", "config.xml"), "utf8");
  assert.match(iosConfig, /<preference name="deployment-target" value="14.0" \/>/i);
  assert.match(iosConfig, /<preference name="target-device" value="handset" \/>/i);
});

test("Capacitor adds and syncs Android and iOS with the panel's configuration", async () => {
  const copy = path.join(work, "capacitor");
  await fs.cp(path.join(compiled, "capacitor"), copy, { recursive: true });
  await fs.symlink(nodeModules, path.join(copy, "node_modules"), "dir");
  for (const platform of ["android", "ios"]) {
    for (const args of [["cap", "add", platform], ["cap", "sync", platform]]) {
      const result = await run("npx", args, { cwd: copy, env: npmEnv });
      assert.equal(result.code, 0, `npx ${args.join(" ")} failed:\n${result.output}`);
    }
  }
  const synced = await readJson(path.join(copy, "android", "app", "src", "main", "assets", "capacitor.config.json"));
  assert.equal(synced.appId, "com.example.options");
  assert.equal(synced.appName, "Options Shop");
  // The JSON configuration typed on the Configuration page.
  assert.equal(synced.loggingBehavior, "none");
  assert.equal(synced.android.allowMixedContent, false);
  // The signing of the Android page, in the configuration the build reads.
  const written = await readJson(path.join(compiled, "capacitor", "capacitor.config.json"));
  assert.equal(written.android.buildOptions.keystoreAlias, "cap-key");
  assert.equal(written.android.buildOptions.releaseType, "AAB");
  const iosSynced = await readJson(path.join(copy, "ios", "App", "App", "capacitor.config.json"));
  assert.equal(iosSynced.appName, "Options Shop");
});

test("Chromium reads the progressive web app manifest and runs the app", async () => {
  const browser = await launchBrowser();
  try {
    await withApp(browser, path.join(compiled, "www"), async ({ page, url }) => {
      const cdp = await page.context().newCDPSession(page);
      const manifest = await cdp.send("Page.getAppManifest");
      assert.equal(manifest.url, `${url}manifest.json`);
      assert.deepEqual(manifest.errors, []);
      const data = JSON.parse(manifest.data.replace(/^\uFEFF/, ""));
      assert.equal(data.short_name, "Options Shop");
      assert.equal(data.name, "Every option set in the panel");
      assert.equal(data.theme_color, "#336699");
      assert.equal(data.background_color, "#fafafa");
      assert.equal(data.display, "minimal-ui");
      assert.equal(data.orientation, "landscape");
      const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, []);
      // The page follows the Interface page: the chosen theme, right to
      // left, in its dark colour scheme.
      assert.equal(await page.evaluate(() => document.getElementById("app-theme").getAttribute("href")),
        "app/styles/sunset.rtl.css");
      assert.equal(await page.evaluate(() => document.documentElement.dataset.bsTheme), "dark");
    });
  } finally {
    await browser.close();
  }
});
