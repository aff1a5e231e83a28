// The platform tools' own checks of the app's option values, for the option
// rules' generator (optiontools_test.cpp): node optiontools.cjs <tools> <cases>
// reads a JSON array of cases ({kind, value}) and prints one verdict per case
// ({ok, why}). Each verdict comes from the tool that reads the value, through
// its own code in the pinned test tools (<tools>, tests/platform/node_modules):
// Capacitor's loading of its configuration and its checks of the app and the
// platforms it adds, Cordova's Android platform's check of a package name,
// npm's semver and package arguments, the XML reader of Cordova's config.xml
// (and expat, the reader of Android's resource compiler, which takes
// config.xml into the app), Cordova's Electron platform (its settings merge
// and the main script of the app, on a stand-in for Electron that holds its
// arguments to the types of Electron's interface), Cordova's iOS platform's
// reading of a colour of config.xml, and Chromium's reading of a web app
// manifest and of a CSS colour (the browser the tests drive, through the
// project's own playwright-core). javac's reserved words, which no pinned tool carries,
// are the language's fixed list below. Where no pinned tool carries a rule
// (the extension stores' limits: no pinned tool has the web-ext schema, and
// Chromium's manifest reader takes names and versions of any length), the
// documented limit is applied here, counted as those tools count it: in
// characters (code points).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const vm = require('vm');
const Module = require('module');
const cp = require('child_process');
const http = require('http');

// The verdicts alone go to the standard output: what the tools print (the
// app's main script logs) goes to the error output.
const stdoutWrite = process.stdout.write.bind(process.stdout);
const printVerdicts = (text) => stdoutWrite(text + '\n');
process.stdout.write = (chunk, ...rest) => process.stderr.write(chunk, ...rest);
console.log = console.info = console.warn = (...parts) => process.stderr.write(parts.join(' ') + '\n');

const tools = process.argv[2];
const cases = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));
const need = (name) => require(path.join(tools, name));
const capacitor = need('@capacitor/cli/dist/common.js');
const { loadConfig } = need('@capacitor/cli/dist/config.js');
const { validatePackageName } = need('cordova-android/lib/create.js');
const semver = need('semver');
const npa = need('npm-package-arg');
const et = need('elementtree');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vantaro-optiontools-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));

const isFolder = (place) => { try { return fs.statSync(place).isDirectory(); } catch (e) { return false; } };

// The project reader's trimming of a line (characters up to U+0020).
const trimmed = (text) => text.replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, '');
const ascii = (text) => /^[\x21-\x7e]*$/.test(text);
const characters = (text) => [...text].length;

// The stores and the platforms take an app ID in ASCII (Capacitor's check
// lower-cases first, so it lets a Kelvin sign through); the program keeps an
// ID to 255 characters.
async function appId(id) {
  const problem = await capacitor.checkAppId({}, id);
  if (problem) return problem.trim().split('\n')[0];
  if (!ascii(id)) return 'not ASCII, which the stores and platforms need';
  if (id.length > 255) return 'over 255 characters';
  return '';
}

// The Java Language Specification's keywords and literals (javac refuses
// each as a part of the package the Android platforms write the app's main
// activity in).
const javaReserved = new Set([
  'abstract', 'assert', 'boolean', 'break', 'byte', 'case', 'catch', 'char', 'class', 'const', 'continue',
  'default', 'do', 'double', 'else', 'enum', 'extends', 'final', 'finally', 'float', 'for', 'goto', 'if',
  'implements', 'import', 'instanceof', 'int', 'interface', 'long', 'native', 'new', 'package', 'private',
  'protected', 'public', 'return', 'short', 'static', 'strictfp', 'super', 'switch', 'synchronized', 'this',
  'throw', 'throws', 'transient', 'try', 'void', 'volatile', 'while', '_', 'true', 'false', 'null']);

async function javaPackage(id) {
  const problem = await appId(id);
  if (problem) return problem;
  const word = id.split('.').find((part) => javaReserved.has(part));
  return word ? 'javac: "' + word + '" is a reserved word' : '';
}

async function androidPackage(id) {
  const problem = await javaPackage(id);
  if (problem) return problem;
  try {
    await validatePackageName(id);
    return '';
  } catch (e) {
    return e.message;
  }
}

// The output folder as the compile and the scripts leave it when the
// scripts add a platform: the app's www, and the Capacitor project with its
// www, its assets, what npm installed and the scripts.
const output = path.join(work, 'out');
const project = path.join(output, 'capacitor');
for (const folder of [path.join(output, 'www'), path.join(project, 'www'), path.join(project, 'assets'),
  path.join(project, 'node_modules')]) {
  fs.mkdirSync(folder, { recursive: true });
}
fs.writeFileSync(path.join(output, 'www', 'index.html'), '');
fs.writeFileSync(path.join(project, 'www', 'index.html'), '');
for (const file of ['package.json', 'package-lock.json', 'capacitor_ios.bat', 'capacitor_ios.sh',
  'capacitor_android.bat', 'capacitor_android_run.bat']) {
  fs.writeFileSync(path.join(project, file), file.endsWith('.json') ? '{}' : '');
}

// capacitor.config.json as Capacitor loads it in the Capacitor project, and
// what "cap add" checks of the app and of each platform it adds: the
// platform's folder must not be there yet, and the sync that follows copies
// the web folder into it (which fs-extra refuses into a folder of its own).
async function capacitorConfigText(text, platforms) {
  let ext;
  try {
    ext = JSON.parse(text);
  } catch (e) {
    return 'JSON.parse: ' + e.message;
  }
  if (ext === null || typeof ext !== 'object' || Array.isArray(ext)) return 'no object';
  fs.writeFileSync(path.join(project, 'capacitor.config.json'), text);
  const here = process.cwd();
  try {
    process.chdir(project);
    const config = await loadConfig();
    const problem = await capacitor.checkAppConfig(config);
    if (problem) return problem.trim().split('\n')[0];
    // The iOS platform escapes the name as a text when it adds the app.
    if (typeof config.app.appName !== 'string') return 'appName is no text';
    // Android's build compiles the main activity in the app's package.
    if (platforms.includes('android')) {
      const word = String(config.app.appId).split('.').find((part) => javaReserved.has(part));
      if (word) return 'javac: "' + word + '" is a reserved word';
    }
    const webProblem = await capacitor.checkWebDir(config);
    if (webProblem) return webProblem.trim().split('\n')[0];
    for (const platform of platforms) {
      const existing = await capacitor.getProjectPlatformDirectory(config, platform);
      if (existing) return platform + ' platform already exists at ' + existing;
      const inside = path.relative(config.app.webDirAbs, config[platform].platformDirAbs);
      if (fs.existsSync(config.app.webDirAbs) && !inside.startsWith('..') && !path.isAbsolute(inside))
        return 'the sync copies ' + config.app.webDir + ' into a folder of its own';
      // "cap sync" copies the web folder into the platform even when
      // server.url is set; without the folder the platform's assets folder
      // is never made and writing its capacitor.config.json fails.
      if (!isFolder(config.app.webDirAbs)) return 'cap sync ' + platform + ': no folder ' + config.app.webDir;
    }
    // Each "cap add" needs its platform's folder absent: the scripts add the
    // platforms one after the other, in either order.
    if (platforms.length === 2) {
      for (const [first, second] of [platforms, [...platforms].reverse()]) {
        const made = fs.mkdirSync(config[first].platformDirAbs, { recursive: true });
        const existing = await capacitor.getProjectPlatformDirectory(config, second);
        if (made) fs.rmSync(made, { recursive: true, force: true });
        if (existing) return 'after cap add ' + first + ', ' + second + ' platform already exists at ' + existing;
      }
    }
  } catch (e) {
    return 'Capacitor stopped: ' + (e && e.message || e);
  } finally {
    process.chdir(here);
  }
  return '';
}

async function capacitorConfig(value) {
  const platforms = ['android', 'ios'].filter((platform) => value[platform]);
  for (const text of value.texts) {
    const why = await capacitorConfigText(text, platforms);
    if (why) return why;
  }
  return '';
}

// Chromium's verdicts on the manifest colours, read as the browser reads a
// manifest: one page, its manifest link pointed at a manifest holding each
// colour in turn and read through the browser's protocol; a colour the
// browser reports is one it refuses.
// What the colour sets of Cordova's iOS platform make of a colour
// preference: its own function, from its prepare step.
const iosPrepare = fs.readFileSync(path.join(tools, 'cordova-ios/lib/prepare.js'), 'utf8');
const iosColorAt = iosPrepare.indexOf('function colorPreferenceToComponents');
const iosColor = vm.runInThisContext('(' + iosPrepare.slice(iosColorAt, iosPrepare.indexOf('\n}\n', iosColorAt) + 2) + ')');

// Cordova's verdict on a colour of config.xml: the colour iOS reads must be
// the one the text names, as Chromium reads it in CSS (the status bar's and
// the splash screen's colours reach Android's theme as well, whose resource
// compiler takes "#" and three, four, six or eight hexadecimal digits).
function cordovaColorVerdict(value, css) {
  if (css === null) return 'Chromium reads no colour';
  const ios = iosColor(value);
  if (!ios.components) return 'iOS takes the system background instead';
  const c = ios.components;
  const read = 'rgb' + (c.alpha === '1.000' ? '' : 'a') + '(' + [c.red, c.green, c.blue].map((h) => parseInt(h, 16)).join(', ') +
    (c.alpha === '1.000' ? '' : ', ' + Number(c.alpha)) + ')';
  if (!/^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{4}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$/.test(value)) return 'Android\'s theme takes no such colour';
  return read === css ? '' : 'iOS reads ' + read + ' where Chromium reads ' + css;
}

async function manifestColorVerdicts(asks, cssAsks = []) {
  if (!asks.length && !cssAsks.length) return [[], []];
  const { chromium } = require(path.join(__dirname, '..', '..', 'node_modules', 'playwright-core'));
  const served = new Map([['/app.html', '<!doctype html><link rel="manifest" href="/none.json"><p>App</p>']]);
  const server = http.createServer((request, response) => {
    const body = served.get(request.url);
    response.writeHead(body === undefined ? 404 : 200, {
      'content-type': request.url.endsWith('.json') ? 'application/manifest+json' : 'text/html; charset=utf-8' });
    response.end(body ?? '');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}`;
  // Debian's Chromium, with the tests' arguments (tests/browser/harness.mjs).
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-gpu-compositing',
      '--renderer-process-limit=1'],
  });
  try {
    const page = await browser.newPage();
    const cdp = await page.context().newCDPSession(page);
    await page.goto(`${base}/app.html`);
    const seen = new Map();
    const verdicts = [];
    for (const [index, ask] of asks.entries()) {
      const key = ask.member + '\0' + ask.value;
      if (!seen.has(key)) {
        const name = `/${index}.json`;
        served.set(name, JSON.stringify({ name: 'App', start_url: 'app.html', [ask.member]: ask.value }));
        await page.evaluate((href) => { document.querySelector('link').href = href; }, name);
        const manifest = await cdp.send('Page.getAppManifest');
        if (manifest.url !== base + name) throw new Error('Chromium read ' + manifest.url + ' for ' + name);
        seen.set(key, manifest.errors.map((error) => error.message).join('; '));
      }
      verdicts.push(seen.get(key));
    }
    // A colour as CSS reads it: the computed colour of an element, none when
    // the text is no colour.
    const css = [];
    for (const value of cssAsks) {
      css.push(await page.evaluate((text) => {
        const probe = document.createElement('i');
        probe.style.color = text;
        if (!probe.style.color) return null;
        document.body.appendChild(probe);
        const computed = getComputedStyle(probe).color;
        probe.remove();
        return computed;
      }, value));
    }
    return [verdicts, css];
  } finally {
    await browser.close();
    server.close();
  }
}

const configHead = '<?xml version="1.0" encoding="utf-8"?>\n<widget id="com.example.app" version="1.0.0" ' +
  'xmlns="http://www.w3.org/ns/widgets" xmlns:android="http://schemas.android.com/apk/res/android">\n' +
  '  <name short="App">App</name>\n';
const configXml = (extra) => configHead + extra + '\r</widget>\n';

// Cordova's reader of config.xml.
function cordovaXml(extra) {
  try {
    et.parse(configXml(extra));
    return '';
  } catch (e) {
    return 'Cordova: ' + String(e.message).split('\n')[0];
  }
}

// Expat with namespaces, for every config.xml at once.
function expatVerdicts(texts) {
  if (!texts.length) return [];
  const script = [
    'import json, sys, xml.parsers.expat',
    'out = []',
    'for text in json.load(sys.stdin):',
    '    p = xml.parsers.expat.ParserCreate(namespace_separator=" ")',
    '    try:',
    '        p.Parse(text.encode("utf-8", "surrogatepass"), True)',
    '        out.append("")',
    '    except xml.parsers.expat.ExpatError as e:',
    '        out.append("expat: " + str(e))',
    'print(json.dumps(out))',
  ].join('\n');
  const run = cp.spawnSync('python3', ['-c', script], { input: JSON.stringify(texts), encoding: 'utf8',
                                                        maxBuffer: 1 << 28 });
  if (run.status !== 0) throw new Error('python3: ' + run.stderr);
  return JSON.parse(run.stdout);
}

// Cordova's Electron platform: its prepare merges the user's settings over
// its own and sets devTools; the app's main script opens the window. Both
// run here on the real files, with Electron replaced by a stand-in that
// holds every argument to the type of Electron's interface.
const electronDir = path.join(tools, 'cordova-electron');
const SettingJsonParser = require(path.join(electronDir, 'lib/SettingJsonParser.js'));
const mainScript = fs.readFileSync(path.join(electronDir, 'bin/templates/platform_www/cdv-electron-main.js'), 'utf8');
const plainObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

function electronStandIn() {
  const fail = (what) => { throw new TypeError('Electron refuses ' + what); };
  const app = { handlers: {}, on(name, f) { this.handlers[name] = f; }, getAppPath: () => '/app', quit() {} };
  class BrowserWindow {
    constructor(options) {
      if (!plainObject(options)) fail('the window options');
      if (options.webPreferences !== undefined && !plainObject(options.webPreferences)) fail('webPreferences');
      this.webContents = { openDevTools() {} };
    }
    loadURL(url, options) {
      if (typeof url !== 'string') fail('the URL');
      if (options !== undefined && !plainObject(options)) fail('the URL options');
    }
    on() {}
  }
  const protocol = {
    registerSchemesAsPrivileged(list) { for (const s of list) if (typeof s.scheme !== 'string' || !s.scheme) fail('the scheme'); },
    handle(scheme) { if (typeof scheme !== 'string') fail('the scheme'); },
  };
  return { app, BrowserWindow, protocol, ipcMain: { handle() {} }, net: { fetch() {} } };
}

// The leaves of what the user wrote that the merged settings lost (a member
// of a text cannot be set: the user's setting is dropped without a word).
// The platform sets devTools by the kind of build, and skips the names that
// would reach a prototype, both by design.
function lostLeaves(user, merged, at = '') {
  const lost = [];
  for (const key of Object.keys(user)) {
    if (key === '__proto__' || key === 'constructor' || key === 'prototype') continue;
    if (at + key === 'browserWindow.webPreferences.devTools') continue;
    const mine = user[key];
    const theirs = merged === null || merged === undefined ? undefined : merged[key];
    if (plainObject(mine)) lost.push(...lostLeaves(mine, theirs, at + key + '.'));
    else if (!Array.isArray(mine) && theirs !== mine) lost.push(at + key);
  }
  return lost;
}

function electronSettings(text) {
  if (trimmed(text) === '') return '';
  let user;
  try {
    user = JSON.parse(text);
  } catch (e) {
    return 'JSON.parse: ' + e.message;
  }
  // The settings file is an object of settings (Cordova's documentation).
  if (!plainObject(user)) return 'no object of settings';
  const folder = fs.mkdtempSync(path.join(work, 'electron-'));
  try {
    fs.copyFileSync(path.join(electronDir, 'bin/templates/platform_www/cdv-electron-settings.json'),
                    path.join(folder, 'cdv-electron-settings.json'));
    fs.writeFileSync(path.join(folder, 'electron_settings.json'), text);
    const config = { doc: { find: () => ({ attrib: { src: 'index.html' } }) }, getPreference: () => '' };
    for (const release of [false, true]) {
      // Each prepare reads the files afresh, as a new run of Cordova does.
      for (const name of ['cdv-electron-settings.json', 'electron_settings.json'])
        delete require.cache[path.join(folder, name)];
      const parser = new SettingJsonParser(folder);
      parser.configure(config, { release }, path.join(folder, 'electron_settings.json'));
      parser.write();
      const lost = lostLeaves(user, parser.package);
      if (lost.length) return 'the platform drops ' + lost.join(', ');
      // The main script reads the address as a text (an array would answer
      // its includes() too, and load the address of its items joined).
      const instance = parser.package.browserWindowInstance;
      if (plainObject(instance) && plainObject(instance.loadURL) && typeof instance.loadURL.url !== 'string')
        return 'the address to load is no text';
      // The main script as the app starts it, on these settings.
      const electron = electronStandIn();
      const requireHere = (name) => {
        if (name === 'electron') return electron;
        if (name === 'electron-devtools-installer') return { default: async () => 'x' };
        if (name === './cdv-electron-settings.json') return JSON.parse(JSON.stringify(parser.package));
        if (name === './cdv-reserved-scheme.json')
          return require(path.join(electronDir, 'bin/templates/platform_www/cdv-reserved-scheme.json'));
        if (name === './package.json') return { cordova: {} };
        return require(name);
      };
      const run = vm.runInThisContext(Module.wrap(mainScript));
      run({}, requireHere, { exports: {} }, path.join(folder, 'main.js'), folder);
      electron.app.handlers.ready();
    }
  } catch (e) {
    return 'Electron platform: ' + e.message;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  return '';
}

(async () => {
  const verdicts = [];
  const xmlAt = [];
  const colorAt = [];
  const colorAsks = [];
  const cssAt = [];
  const cssAsks = [];
  for (const c of cases) {
    let why = '';
    switch (c.kind) {
    case 'appId': why = await appId(trimmed(c.value)); break;
    case 'androidPackage': why = await androidPackage(trimmed(c.value)); break;
    case 'javaPackage': why = await javaPackage(trimmed(c.value)); break;
    case 'appName': why = await capacitor.checkAppName({}, trimmed(c.value)) || ''; break;
    case 'packageVersion': {
      // npm's reading, which forgives a leading v and blanks of any kind; the
      // version fields of iOS and Android read the version as written, and
      // need its number first.
      const v = trimmed(c.value);
      why = semver.valid(v) === null ? 'semver refuses it'
            : v.startsWith('v') || v !== v.trim() ? 'no number at its start or end' : '';
      break;
    }
    case 'platformVersion': {
      // The scripts install "<package>@<version>"; only npm's verdict on a
      // version the rule takes is judged (the rule takes fewer forms).
      try {
        const spec = npa('cordova-android@' + trimmed(c.value));
        why = ['version', 'range', 'tag'].includes(spec.type) ? '' : 'npm reads a ' + spec.type;
      } catch (e) {
        why = 'npm: ' + e.code;
      }
      break;
    }
    case 'extensionVersion': {
      // The browsers' documented form: one to four numbers of 0 to 65535,
      // no leading zero.
      const parts = trimmed(c.value).split('.');
      why = parts.length >= 1 && parts.length <= 4 &&
            parts.every((p) => /^(0|[1-9][0-9]{0,4})$/.test(p) && Number(p) <= 65535) ? '' : 'no extension version';
      break;
    }
    case 'extensionName': {
      const n = characters(trimmed(c.value));
      why = n < 2 ? 'under 2 characters' : n > 45 ? 'over 45 characters' : '';
      break;
    }
    case 'extensionDescription': why = characters(trimmed(c.value)) > 250 ? 'over 250 characters' : ''; break;
    case 'capacitorConfig': why = await capacitorConfig(c.value); break;
    case 'themeColor':
    case 'backgroundColor':
      // The manifest holds the value as the project reader read it.
      colorAt.push(verdicts.length);
      colorAsks.push({ member: c.kind === 'themeColor' ? 'theme_color' : 'background_color', value: trimmed(c.value) });
      break;
    case 'cordovaColor':
      // config.xml holds the value as the project reader read it.
      cssAt.push(verdicts.length);
      cssAsks.push(trimmed(c.value));
      break;
    case 'extraXml': why = cordovaXml(c.value); xmlAt.push(verdicts.length); break;
    case 'electronSettings': why = electronSettings(c.value); break;
    default: throw new Error('no tool for ' + c.kind);
    }
    verdicts.push({ ok: !why, why });
  }
  const expat = expatVerdicts(xmlAt.map((at) => configXml(cases[at].value)));
  xmlAt.forEach((at, i) => {
    if (verdicts[at].ok && expat[i]) verdicts[at] = { ok: false, why: expat[i] };
  });
  const [colors, css] = await manifestColorVerdicts(colorAsks, cssAsks);
  colorAt.forEach((at, i) => {
    verdicts[at] = { ok: !colors[i], why: colors[i] };
  });
  cssAt.forEach((at, i) => {
    const why = cordovaColorVerdict(cssAsks[i], css[i]);
    verdicts[at] = { ok: !why, why };
  });
  printVerdicts(JSON.stringify(verdicts));
})().catch((e) => {
  console.error(e && e.stack || e);
  process.exit(2);
});
