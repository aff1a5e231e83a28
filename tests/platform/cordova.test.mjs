// The Cordova project that the staged VantaroCLI writes, judged by the real
// Cordova 13 command line and its platform packages (pinned test tools in this
// folder's node_modules): the Android, browser, Electron and iOS platforms are
// added from it and prepared, offline; the generated shell scripts run under
// /bin/sh; and the plug-in objects put into app.js forward to the Cordova
// plug-in APIs they wrap.
//
// Nothing is fetched. The platforms are added as the generated scripts add
// them, by name and version ("platform add android@15.1.0", the version the
// lock file installed): Cordova then takes the package that node's module
// resolution finds through NODE_PATH (this folder's node_modules) instead of
// installing it, and goes on with the project's own files as they were
// generated, package.json included. npm runs offline with a private HOME and
// cache and without package scripts.
//
// What stays untested here: building (Gradle and the Android SDK, Xcode,
// electron-builder with the Electron binary), adding plug-ins (they come from
// the npm registry), and running the batch files (cmd.exe).
//
// VANTARO_PROGRAM_DIR names the staged program folder, VANTARO_CLI the
// command-line compiler (see CMakeLists.txt).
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
const cordovaBin = path.join(nodeModules, "cordova", "bin", "cordova");

function programDir() {
  const dir = process.env.VANTARO_PROGRAM_DIR;
  if (!dir) {
    throw new Error("VANTARO_PROGRAM_DIR must name the staged program folder");
  }
  return dir;
}

const cliPath = () => process.env.VANTARO_CLI || path.join(programDir(), "VantaroCLI");

// The plug-ins in the order the compiler puts their objects into app.js.
const PLUGINS = [
  ["FilesPlugin", "file", "CordovaFile"],
  ["Media", "media", "CordovaMedia"],
  ["DevicePlugin", "device", "CordovaDevice"],
  ["DialogsPlugin", "dialogs", "CordovaDialogs"],
  ["VibrationPlugin", "vibration", "CordovaVibration"],
  ["CameraPlugin", "camera", "CordovaCamera"],
  ["BrowserPlugin", "inappbrowser", "CordovaInAppBrowser"],
  ["OrientationPlugin", "screenorientation", "CordovaScreenOrientation"],
  ["LocationPlugin", "geolocation", "CordovaGeolocation"],
  ["NetworkPlugin", "networkinformation", "CordovaNetwork"],
  ["StatusBarPlugin", "statusbar", "CordovaStatusBar"],
  ["MediaCapture", "mediacapture", "CordovaMediaCapture"],
  ["BatteryPlugin", "batterystatus", "CordovaBattery"],
];

// A name and a password that break every file that inserts them without
// escaping: JSON (quote, backslash) and XML (ampersand, less-than).
const QUOTED_NAME = 'Tom "Q" & Jerry <3';
const KEY_PASSWORD = 'pa"ss\\word';

const xmlText = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

async function run(command, args, { cwd, env = {}, input } = {}) {
  const child = spawn(command, args, { cwd, env: { ...process.env, ...env }, stdio: ["pipe", "pipe", "pipe"] });
  let output = "";
  child.stdout.on("data", (chunk) => (output += chunk));
  child.stderr.on("data", (chunk) => (output += chunk));
  child.stdin.end(input ?? "");
  const [code] = await once(child, "close");
  return { code, output };
}

// Strict, as the platform tools read them: a byte-order mark is an error.
const readJson = async (file) => JSON.parse(await fs.readFile(file, "utf8"));

let work;
let home;
// The environment of every npm and Cordova command: offline, private.
let npmEnv;

before(async () => {
  await fs.access(cordovaBin).catch(() => {
    throw new Error(`The Cordova command line is missing from ${nodeModules}: run tools/install-deps.sh`);
  });
  work = await fs.mkdtemp(path.join(os.tmpdir(), "vantaro-cordova-"));
  home = path.join(work, "home");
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
    CI: "1",
  };
});

after(async () => {
  if (work) {
    await fs.rm(work, { recursive: true, force: true });
  }
});

// Compiles the bundled example under the name given, with the Cordova options
// on; returns the output folder.
async function compileApp(folder, name) {
  const project = path.join(work, folder);
  await fs.cp(path.join(programDir(), "Samples", "Hello"), project, { recursive: true });
  await fs.rm(path.join(project, "compiled"), { recursive: true, force: true });
  await fs.writeFile(path.join(project, "release.jks"), "not a real key store");
  const projectFile = path.join(project, "Hello.kov");
  const plugins = PLUGINS.map(([element]) => `<${element}>true</${element}>`).join("");
  let xml = await fs.readFile(projectFile, "utf8");
  xml = xml.replace(/<Name>Hello<\/Name>/, `<Name>${xmlText(name)}</Name>`).replace(
    /<Cordova>[\s\S]*?<\/Cordova>/,
    `<Cordova>
      <General>
        <CreateConfig>true</CreateConfig>
        <Orientation>0</Orientation>
        <StatusBarStyle>lightcontent</StatusBarStyle>
      </General>
      <Plugins>${plugins}</Plugins>
      <Electron />
      <Android>
        <ID>com.quorvel.hello.android</ID>
        <VersionCode>3</VersionCode>
        <AndroidMinSdk>26</AndroidMinSdk>
        <ReleaseSignKeystorePath>release.jks</ReleaseSignKeystorePath>
        <ReleaseSignKeystorePass>${xmlText(KEY_PASSWORD)}</ReleaseSignKeystorePass>
        <ReleaseSignPrivateKeyAlias>alias &amp; co</ReleaseSignPrivateKeyAlias>
        <BackgroundIcon>files/logo.png</BackgroundIcon>
        <ForegroundIcon>files/logo.png</ForegroundIcon>
      </Android>
      <IOS><DebugSignCodeIdentity>iPhone Developer</DebugSignCodeIdentity></IOS>
      <Platforms><IOS>true</IOS><Android>true</Android><Electron>true</Electron></Platforms>
      <Splash><SplashBgColor>#123456</SplashBgColor></Splash>
      <Config><ExtraXML><![CDATA[<preference name="BackgroundColor" value="0xff123456" />]]></ExtraXML></Config>
      <Paths />
    </Cordova>`,
  );
  await fs.writeFile(projectFile, xml);

  const cli = await run(cliPath(), [projectFile], { env: { ...npmEnv, QT_QPA_PLATFORM: "offscreen" } });
  assert.equal(cli.code, 0, `VantaroCLI failed:\n${cli.output}`);
  return path.join(project, "compiled");
}

// Compiles a copy of the bundled example as it ships, untouched, with the
// command-line arguments given; returns the output folder.
async function compileExample(folder, args = []) {
  const project = path.join(work, folder);
  await fs.cp(path.join(programDir(), "Samples", "Hello"), project, { recursive: true });
  await fs.rm(path.join(project, "compiled"), { recursive: true, force: true });
  const cli = await run(cliPath(), [path.join(project, "Hello.kov"), ...args], {
    env: { ...npmEnv, QT_QPA_PLATFORM: "offscreen" },
  });
  assert.equal(cli.code, 0, `VantaroCLI failed:\n${cli.output}`);
  return path.join(project, "compiled");
}

// A copy of the Cordova project (the scripts and Cordova change it).
async function projectCopy(compiled, name) {
  const copy = path.join(work, name);
  await fs.cp(path.join(compiled, "cordova"), copy, { recursive: true });
  return copy;
}

async function cordova(cwd, args) {
  const result = await run(process.execPath, [cordovaBin, ...args, "--no-telemetry"], { cwd, env: npmEnv });
  assert.equal(result.code, 0, `cordova ${args.join(" ")} failed:\n${result.output}`);
  return result;
}

// The version of a platform package that the lock file pins.
async function lockedVersion(pkg) {
  const lock = JSON.parse(await fs.readFile(path.join(here, "package-lock.json"), "utf8"));
  const version = lock.packages[`node_modules/${pkg}`]?.version;
  assert.ok(version, `${pkg} is missing from package-lock.json`);
  return version;
}

async function addAndPrepare(compiled, name, platforms) {
  const copy = await projectCopy(compiled, name);
  for (const platform of platforms) {
    await cordova(copy, ["platform", "add", `${platform}@${await lockedVersion(`cordova-${platform}`)}`]);
  }
  await cordova(copy, ["prepare"]);
  return copy;
}

describe("the Cordova project", () => {
  const NAME = "Hello & Co";
  let compiled;

  before(async () => {
    compiled = await compileApp("plain", NAME);
  });

  test("Cordova adds and prepares Android, the browser, Electron and iOS from it", async () => {
    const copy = await addAndPrepare(compiled, "plain-platforms", ["android", "browser", "electron", "ios"]);

    const android = path.join(copy, "platforms", "android", "app", "src", "main");
    const strings = await fs.readFile(path.join(android, "res", "values", "cdv_strings.xml"), "utf8");
    assert.match(strings, /<string name="app_name">Hello &amp; Co<\/string>/);
    const androidConfig = await fs.readFile(path.join(android, "res", "xml", "config.xml"), "utf8");
    // The project's extra XML and the generated preferences reach the app.
    assert.match(androidConfig, /<preference name="BackgroundColor" value="0xff123456" \/>/);
    assert.match(androidConfig, /<preference name="StatusBarStyle" value="lightcontent" \/>/);
    // The launcher icons, the adaptive ones included, come from res/icons.
    for (const density of ["mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"]) {
      await fs.access(path.join(android, "res", `mipmap-${density}-v26`, "ic_launcher_foreground.png"));
      await fs.access(path.join(android, "res", `mipmap-${density}`, "ic_launcher.png"));
    }
    await fs.access(path.join(android, "assets", "www", "app", "scripts", "app.js"));

    const electronWww = path.join(copy, "platforms", "electron", "www");
    const settings = await readJson(path.join(electronWww, "cdv-electron-settings.json"));
    // The program's default Electron settings, named by config.xml.
    assert.equal(settings.browserWindow.width, 1024);
    assert.equal(settings.browserWindow.autoHideMenuBar, true);
    const electronPackage = await readJson(path.join(electronWww, "package.json"));
    assert.equal(electronPackage.displayName, NAME);

    const browserIndex = await fs.readFile(path.join(copy, "platforms", "browser", "www", "index.html"), "utf8");
    assert.match(browserIndex, /app\/scripts\/app\.js/);

    const iosConfig = await fs.readFile(path.join(copy, "platforms", "ios", "App", "config.xml"), "utf8");
    assert.match(iosConfig, /<preference name="deployment-target" value="13.0" \/>/i);
  });

  test("app.js holds every chosen plug-in object, in table order", async () => {
    const appJs = await fs.readFile(path.join(compiled, "cordova", "www", "app", "scripts", "app.js"), "utf8");
    const positions = PLUGINS.map(([, , object]) => appJs.indexOf(`var ${object} = `));
    assert.ok(positions.every((position) => position >= 0), `missing objects: ${positions}`);
    assert.deepEqual([...positions].sort((a, b) => a - b), positions);
    assert.ok(!/__CORDOVA_PLUGINS_OBJECTS__/i.test(appJs));
  });

  test("the signing files are JSON that hold the project's values", async () => {
    const android = await readJson(path.join(compiled, "cordova", "android_sign.json"));
    assert.equal(android.android.release.storePassword, KEY_PASSWORD);
    assert.equal(android.android.release.alias, "alias & co");
    assert.equal(android.android.release.packageType, "bundle");
    assert.equal(android.android.release.keystore, path.join(compiled, "..", "release.jks"));
    const ios = await readJson(path.join(compiled, "cordova", "ios_sign.json"));
    assert.equal(ios.ios.debug.codeSignIdentity, "iPhone Developer");
    assert.deepEqual(ios.ios.debug.buildFlag, []);
  });

  test("the shell scripts run under /bin/sh from any folder", async () => {
    // npm and npx are replaced by recorders: nothing may be fetched, and what
    // matters is that the script calls them (lower case, on a case-sensitive
    // system) with the right arguments in its own folder.
    const stub = path.join(work, "stub");
    await fs.mkdir(stub, { recursive: true });
    const log = path.join(work, "commands.log");
    for (const tool of ["npm", "npx"]) {
      await fs.writeFile(path.join(stub, tool), `#!/bin/sh\necho "${tool} $* [$(pwd)]" >> "$COMMANDS_LOG"\n`, {
        mode: 0o755,
      });
    }
    const copy = await projectCopy(compiled, "scripts");
    for (const [script, build] of [
      ["cordova_electron_run.sh", "npx cordova run electron --nobuild"],
      ["cordova_electron_release.sh", "npx cordova build electron --release"],
      ["cordova_ios_debug.sh", 'npx cordova build ios --buildConfig ios_sign.json'],
    ]) {
      const file = path.join(copy, script);
      const text = await fs.readFile(file, "utf8");
      assert.ok(text.startsWith("#!/bin/sh\n"), script);
      assert.ok(!text.includes("\r"), `${script}: lines end with a line feed only`);
      assert.equal((await fs.stat(file)).mode & 0o111, 0o111, `${script} carries the run permission`);

      await fs.rm(log, { force: true });
      await fs.rm(path.join(copy, "build.json"), { force: true });
      // Started directly (the run bit and the "#!" line) from another folder.
      const result = await run(file, [], {
        cwd: work,
        env: { COMMANDS_LOG: log, PATH: `${stub}${path.delimiter}${process.env.PATH}` },
        input: "\n",
      });
      assert.equal(result.code, 0, `${script}:\n${result.output}`);
      assert.match(result.output, /Paused\.\.\./);
      const commands = (await fs.readFile(log, "utf8")).trim().split("\n");
      for (const command of commands) {
        assert.ok(command.endsWith(`[${copy}]`), `${script} runs in its own folder: ${command}`);
      }
      const bare = commands.map((command) => command.replace(/ \[.*\]$/, ""));
      const platform = script.includes("ios") ? "ios" : "electron";
      assert.deepEqual(bare, [
        "npm install cordova",
        `npx cordova platform add ${platform}@latest`,
        ...[2, 0, 1, 9, 8, 12, 3, 4, 5, 6, 11, 10, 7].map(
          (index) => `npx cordova plugin add cordova-plugin-${PACKAGES[index]}`,
        ),
        build,
      ]);
      if (platform === "electron") {
        assert.deepEqual(
          await readJson(path.join(copy, "build.json")),
          await readJson(path.join(copy, "electron_mac_build.json")),
        );
      }
    }
  });
});

// The package suffixes in table order.
const PACKAGES = [
  "file",
  "media",
  "device",
  "dialogs",
  "vibration",
  "camera",
  "inappbrowser",
  "screen-orientation",
  "geolocation",
  "network-information",
  "statusbar",
  "media-capture",
  "battery-status",
];

describe("the example as shipped", () => {
  test("Cordova adds and prepares Android, the browser and Electron from its release build", async () => {
    const compiled = await compileExample("example");
    const copy = await addAndPrepare(compiled, "example-platforms", ["android", "browser", "electron"]);
    const android = path.join(copy, "platforms", "android", "app", "src", "main");
    const strings = await fs.readFile(path.join(android, "res", "values", "cdv_strings.xml"), "utf8");
    assert.match(strings, /<string name="app_name">Hello<\/string>/);
    await fs.access(path.join(android, "res", "mipmap-xxxhdpi", "ic_launcher.png"));
    await fs.access(path.join(android, "assets", "www", "app", "scripts", "app.js"));
    await fs.access(path.join(copy, "platforms", "browser", "www", "index.html"));
    await fs.access(path.join(copy, "platforms", "electron", "www", "package.json"));
  });

  // A debug build skips the slow splash conversion of a changed picture, but
  // config.xml names every icon and splash screen all the same: they must be
  // there, or adding a platform stops at the first missing one.
  test("Cordova adds and prepares every platform from its debug build", async () => {
    const compiled = await compileExample("example-debug", ["/debug"]);
    const copy = await addAndPrepare(compiled, "example-debug-platforms", ["android", "browser", "electron", "ios"]);
    const android = path.join(copy, "platforms", "android", "app", "src", "main");
    await fs.access(path.join(android, "res", "mipmap-hdpi", "ic_launcher.png"));
    await fs.access(path.join(copy, "platforms", "ios", "App", "config.xml"));
  });
});

describe("an app whose name holds a double quote and an ampersand", () => {
  let compiled;

  before(async () => {
    compiled = await compileApp("quoted", QUOTED_NAME);
  });

  test("package.json and config.xml keep the name whole", async () => {
    const pkg = await readJson(path.join(compiled, "cordova", "package.json"));
    assert.equal(pkg.displayName, QUOTED_NAME);
    const config = await fs.readFile(path.join(compiled, "cordova", "config.xml"), "utf8");
    assert.match(config, /<name short="Hello">Tom "Q" &amp; Jerry &lt;3<\/name>/);
  });

  // cordova-ios writes the name into its Xcode project without escaping, so a
  // double quote in the name can never be prepared for iOS, whatever
  // config.xml holds; the other platforms take it.
  test("Cordova adds and prepares Android, the browser and Electron from it", async () => {
    const copy = await addAndPrepare(compiled, "quoted-platforms", ["android", "browser", "electron"]);
    const strings = await fs.readFile(
      path.join(copy, "platforms", "android", "app", "src", "main", "res", "values", "cdv_strings.xml"),
      "utf8",
    );
    assert.match(strings, /<string name="app_name">Tom "Q" &amp; Jerry &lt;3<\/string>/);
    const electronPackage = await readJson(path.join(copy, "platforms", "electron", "www", "package.json"));
    assert.equal(electronPackage.displayName, QUOTED_NAME);
  });
});

// ---- The plug-in objects ---------------------------------------------------

async function objectScripts() {
  const texts = await Promise.all(
    PLUGINS.map(([, folder]) => fs.readFile(path.join(programDir(), "Cordova", folder, "object.js"), "utf8")),
  );
  return texts.join("");
}

// A page-like global: window is the context itself, as in a browser.
function pageContext(extra = {}) {
  const context = {
    navigator: {},
    screen: {},
    Blob,
    Promise,
    Error,
    Object,
    setTimeout,
    addEventListener() {},
    removeEventListener() {},
    ...extra,
  };
  context.window = context;
  return vm.createContext(context);
}

// A file system of the File plug-in's shape, held in memory. write() writes
// from the start of the file over what is there, as the plug-in's writer does.
function memoryFileSystem() {
  const files = new Map();
  const entry = (name) => ({
    file: (ok) => ok({ text: files.get(name) }),
    createWriter: (ok) => {
      const writer = {
        truncate(size) {
          files.set(name, files.get(name).slice(0, size));
          setTimeout(() => writer.onwriteend());
        },
        write(blob) {
          blob.text().then((text) => {
            files.set(name, text + files.get(name).slice(text.length));
            writer.onwriteend();
          });
        },
      };
      ok(writer);
    },
    remove: (ok) => {
      files.delete(name);
      ok();
    },
  });
  const folder = {
    getFile(name, options, ok, fail) {
      if (!files.has(name)) {
        if (!options.create) {
          fail({ code: 1 });
          return;
        }
        files.set(name, "");
      }
      ok(entry(name));
    },
  };
  return {
    files,
    resolveLocalFileSystemURL: (url, ok, fail) => (url === "file:///data/" ? ok(folder) : fail({ code: 5 })),
    FileReader: class {
      readAsText(file) {
        this.result = file.text;
        setTimeout(() => this.onloadend());
      }
    },
  };
}

describe("the plug-in objects", () => {
  test("all thirteen load together outside the app and report themselves unavailable", async () => {
    const context = pageContext();
    vm.runInContext(await objectScripts(), context);
    for (const [, , object] of PLUGINS) {
      assert.equal(typeof context[object], "object", object);
      assert.equal(context[object].isAvailable(), false, object);
    }
    await assert.rejects(context.CordovaCamera.takePicture(), /Camera plug-in is not available/);
    assert.equal(context.CordovaDevice.getInfo().platform, "browser");
    assert.equal(context.CordovaNetwork.type(), "unknown");
  });

  test("they forward to the Cordova plug-in APIs", async () => {
    const calls = [];
    const fileSystem = memoryFileSystem();
    const context = pageContext({
      cordova: { file: { dataDirectory: "file:///data/" } },
      resolveLocalFileSystemURL: fileSystem.resolveLocalFileSystemURL,
      FileReader: fileSystem.FileReader,
      device: { platform: "Android", model: "Pixel", uuid: "u-1", version: "15", cordova: "15.1.0" },
      Camera: {
        DestinationType: { FILE_URI: 1 },
        EncodingType: { JPEG: 0 },
        PictureSourceType: { PHOTOLIBRARY: 0, CAMERA: 1 },
      },
      navigator: {
        notification: {
          alert: (message, done) => done(),
          confirm: (message, done, title, labels) => {
            calls.push(["confirm", message, title, labels]);
            done(2);
          },
          prompt: (message, done) => done({ buttonIndex: 1, input1: "typed" }),
        },
        camera: {
          getPicture: (ok, fail, options) => {
            calls.push(["getPicture", options]);
            ok("file:///picture.jpg");
          },
        },
        geolocation: {
          getCurrentPosition: (ok, fail, options) => {
            calls.push(["getCurrentPosition", options]);
            fail({ code: 1, message: "denied" });
          },
        },
      },
    });
    vm.runInContext(await objectScripts(), context);

    assert.equal(await context.CordovaDialogs.confirm("Sure?", "Title", ["Yes", "No"]), 2);
    assert.deepEqual(calls.shift(), ["confirm", "Sure?", "Title", ["Yes", "No"]]);
    assert.deepEqual({ ...(await context.CordovaDialogs.prompt("Name?")) }, { buttonIndex: 1, input1: "typed" });

    assert.equal(await context.CordovaCamera.takePicture({ quality: 50 }), "file:///picture.jpg");
    const [, options] = calls.shift();
    assert.equal(options.sourceType, 1);
    assert.equal(options.quality, 50);
    assert.equal(options.destinationType, 1);

    // A shorter text replaces a longer one whole.
    await context.CordovaFile.writeText("notes.txt", "a longer first text");
    await context.CordovaFile.writeText("notes.txt", "short");
    assert.equal(await context.CordovaFile.readText("notes.txt"), "short");
    assert.equal(await context.CordovaFile.exists("notes.txt"), true);
    await context.CordovaFile.remove("notes.txt");
    assert.equal(await context.CordovaFile.exists("notes.txt"), false);
    await assert.rejects(context.CordovaFile.readText("notes.txt"), /File error 1/);

    assert.equal(context.CordovaDevice.platform(), "Android");
    assert.equal(context.CordovaDevice.getInfo().model, "Pixel");

    await assert.rejects(context.CordovaGeolocation.getCurrentPosition({ timeout: 5 }), /denied/);
    assert.equal(calls.shift()[1].timeout, 5);
  });

  test("the battery object adds and removes its listeners", async () => {
    const listeners = new Map();
    const context = pageContext({
      addEventListener: (name, listener) => listeners.set(name, listener),
      removeEventListener: (name, listener) => listeners.get(name) === listener && listeners.delete(name),
    });
    vm.runInContext(await objectScripts(), context);
    const seen = [];
    const stop = context.CordovaBattery.onLow((status) => seen.push(status));
    listeners.get("batterylow")({ level: 19, isPlugged: false, type: "batterylow" });
    assert.deepEqual(seen.map((status) => ({ ...status })), [{ level: 19, isPlugged: false }]);
    stop();
    assert.equal(listeners.has("batterylow"), false);
  });
});
