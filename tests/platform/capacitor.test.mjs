// The Capacitor project that the staged VantaroCLI writes, judged by the real
// Capacitor 7 command line (a pinned test tool in this folder's node_modules):
// the platforms are added and synced from it offline, the generated shell
// script runs under /bin/sh, and the plug-in objects put into app.js forward
// to the native plug-ins. Nothing is fetched: npm runs offline with a private
// HOME and cache, and the packages come from a link to node_modules.
//
// VANTARO_PROGRAM_DIR names the staged program folder (see CMakeLists.txt).
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModules = path.join(here, "node_modules");

function programDir() {
  const dir = process.env.VANTARO_PROGRAM_DIR;
  if (!dir) {
    throw new Error("VANTARO_PROGRAM_DIR must name the staged program folder");
  }
  return dir;
}

// A name that breaks every file that inserts it without escaping: JSON
// (quote, backslash), XML (ampersand, less-than) and shell words.
const APP_NAME = 'Tom "Q" & Jerry <\\ $HOME';
const APP_ID = "com.quorvel.captest";
const KEY_PASSWORD = 'pa"ss\\word';

const xmlText = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

async function run(command, args, { cwd, env = {}, input = "ignore" } = {}) {
  const child = spawn(command, args, { cwd, env: { ...process.env, ...env }, stdio: [input, "pipe", "pipe"] });
  let output = "";
  child.stdout.on("data", (chunk) => (output += chunk));
  child.stderr.on("data", (chunk) => (output += chunk));
  const [code] = await once(child, "close");
  return { code, output };
}

// Strict, as the platform tools read them: a byte-order mark is an error.
const readJson = async (file) => JSON.parse(await fs.readFile(file, "utf8"));

let work;
let home;
let compiled;
// The environment of every npm and Capacitor command: offline, private.
let npmEnv;

before(async () => {
  await fs.access(path.join(nodeModules, "@capacitor", "cli", "package.json")).catch(() => {
    throw new Error(`The Capacitor command line is missing from ${nodeModules}: run tools/install-deps.sh`);
  });
  work = await fs.mkdtemp(path.join(os.tmpdir(), "vantaro-capacitor-"));
  home = path.join(work, "home");
  await fs.mkdir(home);
  npmEnv = {
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, ".config"),
    XDG_DATA_HOME: path.join(home, ".local", "share"),
    XDG_CACHE_HOME: path.join(home, ".cache"),
    npm_config_offline: "true",
    npm_config_cache: path.join(home, ".npm"),
    npm_config_update_notifier: "false",
    npm_config_fund: "false",
    npm_config_audit: "false",
    CAPACITOR_TELEMETRY: "false",
    CI: "1",
  };

  // The bundled example with every Capacitor option that matters here.
  const project = path.join(work, "project");
  await fs.cp(path.join(programDir(), "Samples", "Hello"), project, { recursive: true });
  await fs.rm(path.join(project, "compiled"), { recursive: true, force: true });
  await fs.writeFile(path.join(project, "release.jks"), "not a real key store");
  const projectFile = path.join(project, "Hello.kov");
  let xml = await fs.readFile(projectFile, "utf8");
  xml = xml
    .replace(/<ID>[^<]*<\/ID>/, `<ID>${APP_ID}</ID>`)
    .replace(/<Name>Hello<\/Name>/, `<Name>${xmlText(APP_NAME)}</Name>`)
    .replace(
      /<Capacitor>[\s\S]*?<\/Capacitor>/,
      `<Capacitor>
      <General><CreateConfig>true</CreateConfig></General>
      <Config><ShellStart><![CDATA[  echo "user start"  ]]></ShellStart></Config>
      <Plugins>
        <DevicePlugin>true</DevicePlugin>
        <DialogsPlugin>true</DialogsPlugin>
        <SystemBarsPlugin>true</SystemBarsPlugin>
        <InAppBrowserPlugin>true</InAppBrowserPlugin>
        <OrientationPlugin>true</OrientationPlugin>
        <Custom><![CDATA[@scope/custom-one]]></Custom>
      </Plugins>
      <Platforms><IOS>true</IOS><Android>true</Android></Platforms>
      <Splash />
      <Android>
        <ReleaseSignKeystorePath>release.jks</ReleaseSignKeystorePath>
        <ReleaseSignKeystorePass>${xmlText(KEY_PASSWORD)}</ReleaseSignKeystorePass>
        <ReleaseSignPrivateKeyAlias>alias &amp; co</ReleaseSignPrivateKeyAlias>
        <ReleaseSignPrivateKeyPass>secret</ReleaseSignPrivateKeyPass>
        <ReleaseSignPackageType>1</ReleaseSignPackageType>
      </Android>
      <IOS />
    </Capacitor>`,
    );
  await fs.writeFile(projectFile, xml);

  const cli = await run(path.join(programDir(), "VantaroCLI"), [projectFile], {
    env: { ...npmEnv, QT_QPA_PLATFORM: "offscreen" },
  });
  assert.equal(cli.code, 0, `VantaroCLI failed:\n${cli.output}`);
  compiled = path.join(project, "compiled");
});

after(async () => {
  if (work) {
    await fs.rm(work, { recursive: true, force: true });
  }
});

// A copy of the Capacitor project (of `from`, an output folder) with
// node_modules linked in, as the scripts would leave it after their npm
// installs.
async function projectCopy(name, from = compiled) {
  const copy = path.join(work, name);
  await fs.cp(path.join(from, "capacitor"), copy, { recursive: true });
  await fs.symlink(nodeModules, path.join(copy, "node_modules"), "dir");
  return copy;
}

// Runs `npx cap add` and `npx cap sync` for one platform in a project copy.
async function addAndSync(copy, platform) {
  for (const args of [["cap", "add", platform], ["cap", "sync", platform]]) {
    const result = await run("npx", args, { cwd: copy, env: npmEnv });
    assert.equal(result.code, 0, `npx ${args.join(" ")} failed:\n${result.output}`);
  }
}

describe("the Capacitor project", () => {
  test("capacitor.config.json and package.json are valid JSON holding the project's values", async () => {
    const config = await readJson(path.join(compiled, "capacitor", "capacitor.config.json"));
    assert.equal(config.appId, APP_ID);
    assert.equal(config.appName, APP_NAME);
    assert.equal(config.webDir, "www");
    assert.deepEqual(config.android.buildOptions, {
      keystorePath: path.join(compiled, "..", "release.jks"),
      keystorePassword: KEY_PASSWORD,
      keystoreAlias: "alias & co",
      keystoreAliasPassword: "secret",
      releaseType: "AAB",
      signingType: "jarsigner",
    });
    const pkg = await readJson(path.join(compiled, "capacitor", "package.json"));
    assert.equal(pkg.name, APP_ID);
    assert.equal(pkg.displayName, APP_NAME);
    assert.equal(pkg.version, "1.0.0");
  });

  test("the Capacitor command line adds and syncs Android from it", async () => {
    const copy = await projectCopy("android-project");
    await addAndSync(copy, "android");
    const assets = path.join(copy, "android", "app", "src", "main", "assets");
    // The command line reads a broken configuration as an empty one without
    // failing: the copy it makes shows that it read ours.
    const synced = await readJson(path.join(assets, "capacitor.config.json"));
    assert.equal(synced.appId, APP_ID);
    assert.equal(synced.appName, APP_NAME);
    await fs.access(path.join(assets, "public", "index.html"));
    await fs.access(path.join(assets, "public", "app", "scripts", "app.js"));
    const stringsXml = path.join(copy, "android", "app", "src", "main", "res", "values", "strings.xml");
    const strings = await fs.readFile(stringsXml, "utf8");
    assert.match(strings, /<string name="app_name">Tom \\"Q\\" &amp; Jerry &lt;\\ \$HOME<\/string>/);
  });

  test("the generated shell script runs under /bin/sh and adds and syncs iOS", async () => {
    const script = path.join(compiled, "capacitor", "capacitor_ios.sh");
    const stat = await fs.stat(script);
    assert.equal(stat.mode & 0o111, 0o111, "the script carries the run permission");
    const text = await fs.readFile(script, "utf8");
    assert.ok(!text.includes("\r"), "lines end with a line feed only");
    assert.ok(text.startsWith("#!/bin/sh\n"));

    // npm itself is replaced by a recorder: the packages are there already
    // and nothing may be fetched. npx stays real, so "npx cap" is the real
    // command line; the commands that need the network or a Mac fail and the
    // script goes on, as it would on a machine without them.
    const copy = await projectCopy("ios-project");
    const stub = path.join(work, "stub");
    await fs.mkdir(stub, { recursive: true });
    const log = path.join(work, "npm.log");
    await fs.writeFile(path.join(stub, "npm"), '#!/bin/sh\necho "npm $*" >> "$NPM_LOG"\n', { mode: 0o755 });
    // Started from another folder: the script must work in its own, or the
    // Capacitor commands find no project there.
    const result = await run(path.join(copy, "capacitor_ios.sh"), [], {
      cwd: work,
      env: { ...npmEnv, NPM_LOG: log, PATH: `${stub}${path.delimiter}${process.env.PATH}` },
    });
    assert.match(result.output, /user start/);
    assert.match(result.output, /\[success\] ios platform added!/, result.output);
    assert.match(result.output, /Sync finished/, result.output);
    assert.match(result.output, /Paused\.\.\./);

    const synced = await readJson(path.join(copy, "ios", "App", "App", "capacitor.config.json"));
    assert.equal(synced.appName, APP_NAME);
    await fs.access(path.join(copy, "ios", "App", "App", "public", "index.html"));
    const installs = (await fs.readFile(log, "utf8")).trim().split("\n");
    assert.deepEqual(installs, [
      "npm install @capacitor/core",
      "npm install @capacitor/cli",
      "npm install @capacitor/ios@latest",
      "npm install @capacitor/app",
      "npm install @scope/custom-one",
      "npm install @capacitor/device",
      "npm install @capacitor/dialog",
      "npm install @capacitor/inappbrowser",
      "npm install @capacitor/screen-orientation",
      "npm install @capacitor/assets",
    ]);
  });
});

describe("the example as shipped", () => {
  test("the Capacitor command line adds and syncs Android from its release build", async () => {
    // A copy of the bundled example, compiled untouched.
    const project = path.join(work, "example");
    await fs.cp(path.join(programDir(), "Samples", "Hello"), project, { recursive: true });
    await fs.rm(path.join(project, "compiled"), { recursive: true, force: true });
    const cli = await run(path.join(programDir(), "VantaroCLI"), [path.join(project, "Hello.kov")], {
      env: { ...npmEnv, QT_QPA_PLATFORM: "offscreen" },
    });
    assert.equal(cli.code, 0, `VantaroCLI failed:\n${cli.output}`);
    const exampleCompiled = path.join(project, "compiled");
    // The source picture of the assets tool is there at the size it asks for.
    const icon = await fs.readFile(path.join(exampleCompiled, "capacitor", "assets", "icon-only.png"));
    assert.deepEqual([icon.readUInt32BE(16), icon.readUInt32BE(20)], [1024, 1024]);

    const copy = await projectCopy("example-android", exampleCompiled);
    await addAndSync(copy, "android");
    const assets = path.join(copy, "android", "app", "src", "main", "assets");
    const synced = await readJson(path.join(assets, "capacitor.config.json"));
    assert.equal(synced.appId, "com.quorvel.hello");
    assert.equal(synced.appName, "Hello");
    await fs.access(path.join(assets, "public", "app", "scripts", "app.js"));
    const strings = await fs.readFile(
      path.join(copy, "android", "app", "src", "main", "res", "values", "strings.xml"),
      "utf8",
    );
    assert.match(strings, /<string name="app_name">Hello<\/string>/);
  });
});

describe("the Capacitor plug-in objects", () => {
  const objects = ["device", "dialogs", "systembars", "inappbrowser", "screenorientation"];

  test("app.js holds them all and stays valid JavaScript", async () => {
    const appJs = await fs.readFile(path.join(compiled, "www", "app", "scripts", "app.js"), "utf8");
    const names = [
      "CapacitorDevice",
      "CapacitorDialogs",
      "CapacitorSystemBars",
      "CapacitorInAppBrowser",
      "CapacitorScreenOrientation",
    ];
    for (const name of names) {
      assert.match(appJs, new RegExp(`var ${name} = `));
    }
    assert.ok(!/__CAPACITOR_PLUGINS_OBJECTS__/i.test(appJs));
    assert.doesNotThrow(() => new vm.Script(appJs.replace(/^\uFEFF/, "")));
  });

  // The object scripts of the program folder in one context, with a fake
  // native bridge when Plugins is given (as the native app injects it).
  async function loadObjects(Plugins) {
    const calls = [];
    const window = {
      localStorage: new Map(),
      alert: (text) => calls.push(["window.alert", text]),
      confirm: (text) => (calls.push(["window.confirm", text]), true),
      prompt: () => null,
      open: (url, target) => calls.push(["window.open", url, target]),
    };
    window.localStorage.getItem = window.localStorage.get;
    window.localStorage.setItem = window.localStorage.set;
    if (Plugins) {
      const proxied = {};
      for (const [plugin, methods] of Object.entries(Plugins)) {
        proxied[plugin] = {};
        for (const method of methods) {
          proxied[plugin][method] = (options) => {
            calls.push([`${plugin}.${method}`, options]);
            return Promise.resolve({ from: "native" });
          };
        }
      }
      window.Capacitor = { Plugins: proxied, isPluginAvailable: (name) => name in proxied };
    }
    const context = vm.createContext({ window, navigator: { language: "es-ES", userAgent: "Android" }, Promise });
    for (const name of objects) {
      const code = await fs.readFile(path.join(programDir(), "Capacitor", name, "object.js"), "utf8");
      vm.runInContext(code, context, { filename: `${name}/object.js` });
    }
    return { context, calls };
  }

  test("inside the native app every operation reaches the native plug-in", async () => {
    const { context, calls } = await loadObjects({
      Device: ["getInfo", "getLanguageCode"],
      Dialog: ["alert", "confirm"],
      SystemBars: ["setStyle"],
      InAppBrowser: ["openInWebView", "openInExternalBrowser"],
      ScreenOrientation: ["lock"],
    });
    const { CapacitorDevice, CapacitorDialogs, CapacitorSystemBars, CapacitorInAppBrowser, CapacitorScreenOrientation } =
      vm.runInContext(
        "({ CapacitorDevice, CapacitorDialogs, CapacitorSystemBars, CapacitorInAppBrowser, CapacitorScreenOrientation })",
        context,
      );
    assert.equal(CapacitorDevice.isAvailable(), true);
    assert.deepEqual({ ...(await CapacitorDevice.getInfo()) }, { from: "native" });
    await CapacitorDialogs.alert("Saved");
    await CapacitorDialogs.confirm({ title: "Delete", message: "Sure?" });
    await CapacitorSystemBars.setStyle("DARK");
    await CapacitorInAppBrowser.openInWebView({
      url: "https://example.com",
      options: { showURL: false, iOS: { allowOverScroll: false } },
    });
    await CapacitorInAppBrowser.openInExternalBrowser("https://example.org");
    await CapacitorScreenOrientation.lock("portrait");

    const sent = JSON.parse(JSON.stringify(calls));
    assert.deepEqual(sent.slice(0, 4), [
      ["Device.getInfo", {}],
      ["Dialog.alert", { message: "Saved" }],
      ["Dialog.confirm", { title: "Delete", message: "Sure?" }],
      ["SystemBars.setStyle", { style: "DARK" }],
    ]);
    const [name, model] = sent[4];
    assert.equal(name, "InAppBrowser.openInWebView");
    assert.equal(model.url, "https://example.com");
    // The plug-in needs the whole options object: what is not given keeps
    // its default, platform groups merged member by member.
    assert.equal(model.options.showURL, false);
    assert.equal(model.options.showToolbar, true);
    assert.equal(model.options.closeButtonText, "Close");
    assert.equal(model.options.iOS.allowOverScroll, false);
    assert.equal(model.options.iOS.viewStyle, 2);
    assert.equal(model.options.android.hardwareBack, true);
    assert.deepEqual(sent.slice(5), [
      ["InAppBrowser.openInExternalBrowser", { url: "https://example.org" }],
      ["ScreenOrientation.lock", { orientation: "portrait" }],
    ]);
  });

  test("in a browser the objects fall back to what the browser offers", async () => {
    const { context, calls } = await loadObjects(null);
    const { CapacitorDevice, CapacitorDialogs, CapacitorSystemBars, CapacitorInAppBrowser } = vm.runInContext(
      "({ CapacitorDevice, CapacitorDialogs, CapacitorSystemBars, CapacitorInAppBrowser })",
      context,
    );
    assert.equal(CapacitorDevice.isAvailable(), false);
    assert.equal((await CapacitorDevice.getLanguageCode()).value, "es");
    assert.equal((await CapacitorDevice.getInfo()).platform, "web");
    const first = (await CapacitorDevice.getId()).identifier;
    assert.equal((await CapacitorDevice.getId()).identifier, first, "the identifier is kept");
    assert.equal((await CapacitorDialogs.confirm({ title: "T", message: "M" })).value, true);
    assert.deepEqual({ ...(await CapacitorDialogs.prompt("Name?")) }, { value: "", cancelled: true });
    assert.equal(await CapacitorSystemBars.hide(), undefined);
    await CapacitorInAppBrowser.openInSystemBrowser("https://example.com");
    assert.deepEqual(JSON.parse(JSON.stringify(calls)), [
      ["window.confirm", "T\n\nM"],
      ["window.open", "https://example.com", "_blank"],
    ]);
  });
});
