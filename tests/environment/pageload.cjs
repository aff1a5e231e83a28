// Chromium loading a page of the preview server as a user's browser does
// beside the environment's own Debugger panel. The page, written into the
// served folder first, holds a video and a picture of 6 MB each and four
// fetches of a 1 MB file, each read whole, as a browser asks for them at
// once. The panel's browsing context (a connection pool of its own, six
// connections to an origin as in every browser) loads it first and keeps
// what it opened; then a browser's context loads it too. For each, once its
// page has loaded, its picture shown, its fetches read whole and its video
// able to play through, prints what it got, as one line of JSON: every
// answer (status and address), every request that failed, every error of
// the page, and what the page itself saw. With "alone", only the browser's
// context loads it (the real program's own panel stands beside it).
//   node pageload.cjs <served folder> <address of the folder> [alone]
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require(path.join(__dirname, '..', '..', 'node_modules', 'playwright-core'));

// How long any wait gives up after: a guard against a hang, minutes, as
// tests/browser/harness.mjs has it. Playwright's own 30 s is a time a busy
// machine may take to load six megabytes twice; what the test asserts is
// what the pages got, not how soon.
const HANG_GUARD_MS = 5 * 60 * 1000;

// Little-endian fields of a file header.
function little(value, bytes) {
  const buffer = Buffer.alloc(bytes);
  buffer.writeUIntLE(value, 0, bytes);
  return buffer;
}

function writePage(www) {
  fs.mkdirSync(path.join(www, 'media'), { recursive: true });
  fs.writeFileSync(path.join(www, 'page.html'),
    '<!DOCTYPE html><html><head><link rel="icon" href="data:,"></head><body>' +
    '<video src="media/movie.wav" preload="auto"></video><img src="media/picture.bmp">' +
    '<script>window.fetched = Promise.all([1, 2, 3, 4].map((n) => fetch("media/clip.bin?n=" + n, ' +
    '{ cache: "no-store" }).then((r) => r.arrayBuffer().then((b) => [r.status, b.byteLength]))));</script>' +
    '</body></html>');
  // Six megabytes of sound, mono, 16 bits at 44.1 kHz: more than a minute.
  const samples = 6 * 1024 * 1024;
  fs.writeFileSync(path.join(www, 'media', 'movie.wav'), Buffer.concat([
    Buffer.from('RIFF'), little(36 + samples, 4), Buffer.from('WAVEfmt '), little(16, 4), little(1, 2), little(1, 2),
    little(44100, 4), little(88200, 4), little(2, 2), little(16, 2), Buffer.from('data'), little(samples, 4),
    Buffer.alloc(samples)]));
  // A picture of 1,024 by 2,048 pixels of 24 bits: six megabytes.
  const pixels = 1024 * 2048 * 3;
  fs.writeFileSync(path.join(www, 'media', 'picture.bmp'), Buffer.concat([
    Buffer.from('BM'), little(54 + pixels, 4), little(0, 4), little(54, 4), little(40, 4), little(1024, 4),
    little(2048, 4), little(1, 2), little(24, 2), little(0, 4), little(pixels, 4), little(2835, 4), little(2835, 4),
    little(0, 4), little(0, 4), Buffer.alloc(pixels, 0x7f)]));
  fs.writeFileSync(path.join(www, 'media', 'clip.bin'), Buffer.alloc(1024 * 1024, 'c'));
}

async function load(browser, name, url) {
  const context = await browser.newContext();
  context.setDefaultTimeout(HANG_GUARD_MS);
  context.setDefaultNavigationTimeout(HANG_GUARD_MS);
  const page = await context.newPage();
  const seen = { name, answers: [], failed: [], errors: [] };
  page.on('response', (response) => seen.answers.push([response.status(), response.url()]));
  page.on('requestfailed', (request) => seen.failed.push([request.url(), request.failure()?.errorText ?? '']));
  page.on('console', (message) => {
    if (message.type() === 'error') seen.errors.push(message.text());
  });
  page.on('pageerror', (error) => seen.errors.push(error.message));
  await page.goto(url, { waitUntil: 'load' });
  seen.page = await page.evaluate(async () => {
    const video = document.querySelector('video');
    await new Promise((resolve) => {
      if (video.readyState >= 4 || video.error) return resolve();
      video.addEventListener('canplaythrough', resolve);
      video.addEventListener('error', resolve);
    });
    const picture = document.querySelector('img');
    return {
      fetched: await window.fetched,
      video: video.readyState,
      videoError: video.error ? video.error.message || String(video.error.code) : '',
      picture: picture.complete ? picture.naturalWidth : 0,
    };
  });
  return seen;
}

(async () => {
  writePage(process.argv[2]);
  const url = process.argv[3] + '/page.html';
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-gpu-compositing'],
    timeout: HANG_GUARD_MS,
  });
  try {
    const loads = [];
    if (process.argv[4] !== 'alone') loads.push(await load(browser, 'the panel', url));
    loads.push(await load(browser, 'a browser', url));
    process.stdout.write(JSON.stringify(loads) + '\n');
  } finally {
    await browser.close();
  }
})().catch((error) => {
  process.stderr.write(String(error.stack || error) + '\n');
  process.exit(1);
});
