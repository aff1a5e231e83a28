// The input, check, range, progress, inline frame and non-visual controls of
// a compiled project (tests/data/inputs), in Chromium: every visual control
// at its designed box with its id and classes, values in both directions
// between the page and the control's script object (also through a frame
// control), events run with the object as `this`, a timer that ticks and
// stops, HTTP requests answered and failed, and a WebSocket conversation with
// a small server of the test's own.
import assert from "node:assert/strict";
import crypto from "node:crypto";
import { once } from "node:events";
import http from "node:http";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { compileProject, eventually, launchBrowser, timersDue, withApp } from "./harness.mjs";

const PROJECT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "data", "inputs", "Inputs.kov");

const waitForMain = (page) =>
  page.waitForFunction(() => app.$route?.name === "Main" && document.getElementById("Main") !== null);
const main = (page, script, arg) => page.evaluate(script, arg);
const appValue = (page, member) => page.evaluate((name) => app[name], member);
const waitForApp = (page, predicate, arg) => page.waitForFunction(predicate, arg);

// ---------------------------------------------------------------------------
// A server of the test's own on 127.0.0.1: answers POST /echo with what it
// received (CORS allowed, since the app comes from another port), and speaks
// WebSocket on any path: it echoes text messages, and answers "bye" by
// closing with the code 4000 and the reason "done".

function socketFrame(opcode, payload) {
  const head = payload.length < 126 ? Buffer.from([0x80 | opcode, payload.length]) : Buffer.from([0x80 | opcode, 126, payload.length >> 8, payload.length & 0xff]);
  return Buffer.concat([head, payload]);
}

function acceptSocket(request, socket, server) {
  const accept = crypto
    .createHash("sha1")
    .update(`${request.headers["sec-websocket-key"]}258EAFA5-E914-47DA-95CA-C5AB0DC85B11`)
    .digest("base64");
  const offered = (request.headers["sec-websocket-protocol"] ?? "").split(",").map((name) => name.trim()).filter(Boolean);
  server.offeredProtocols.push(offered);
  const lines = ["HTTP/1.1 101 Switching Protocols", "Upgrade: websocket", "Connection: Upgrade", `Sec-WebSocket-Accept: ${accept}`];
  if (offered.length) {
    lines.push(`Sec-WebSocket-Protocol: ${offered[0]}`);
  }
  socket.write(`${lines.join("\r\n")}\r\n\r\n`);
  let pending = Buffer.alloc(0);
  socket.on("data", (chunk) => {
    pending = Buffer.concat([pending, chunk]);
    while (pending.length >= 2) {
      const opcode = pending[0] & 0x0f;
      let length = pending[1] & 0x7f;
      let offset = 2;
      if (length === 126) {
        if (pending.length < 4) return;
        length = pending.readUInt16BE(2);
        offset = 4;
      }
      // Client frames are always masked.
      const mask = pending.subarray(offset, offset + 4);
      offset += 4;
      if (pending.length < offset + length) return;
      const payload = Buffer.from(pending.subarray(offset, offset + length));
      payload.forEach((byte, index) => (payload[index] = byte ^ mask[index % 4]));
      pending = pending.subarray(offset + length);
      if (opcode === 1) {
        const text = payload.toString("utf8");
        server.socketMessages.push(text);
        if (text === "bye") {
          const reason = Buffer.from("done");
          socket.write(socketFrame(8, Buffer.concat([Buffer.from([4000 >> 8, 4000 & 0xff]), reason])));
        } else {
          socket.write(socketFrame(1, Buffer.from(`echo: ${text}`)));
        }
      } else if (opcode === 8) {
        socket.end();
      }
    }
  });
  socket.on("error", () => {});
}

async function startEchoServer() {
  const server = http.createServer(async (request, response) => {
    const cors = {
      "Access-Control-Allow-Origin": "*",
      "Access-Control-Allow-Headers": "*",
      "Access-Control-Allow-Methods": "GET, POST, PUT, DELETE",
    };
    if (request.method === "OPTIONS") {
      response.writeHead(204, cors).end();
      return;
    }
    let body = "";
    for await (const chunk of request) {
      body += chunk;
    }
    response.writeHead(200, { ...cors, "Content-Type": "application/json" });
    response.end(
      JSON.stringify({
        method: request.method,
        url: request.url,
        contentType: request.headers["content-type"] ?? null,
        test: request.headers["x-test"] ?? null,
        body,
      }),
    );
  });
  server.offeredProtocols = [];
  server.socketMessages = [];
  server.on("upgrade", (request, socket) => acceptSocket(request, socket, server));
  server.listen(0, "127.0.0.1");
  await once(server, "listening");
  return server;
}

// ---------------------------------------------------------------------------

describe("input controls of a compiled app", () => {
  let browser;
  let www;
  let echo;
  before(async () => {
    browser = await launchBrowser();
    www = await compileProject(PROJECT, ["/debug"]);
    echo = await startEchoServer();
  });
  after(async () => {
    await browser?.close();
    echo?.closeAllConnections();
    await new Promise((resolve) => echo?.close(resolve) ?? resolve());
  });

  test("every visual control stands at its designed box with its id and classes", async () => {
    // [selector, parent, left, top, width, height] as designed; the parents
    // are the view (360 x 640) and the frame control (340 x 80).
    const boxes = [
      ["#nameInput", "Main", 10, 10, 200, 32],
      ["#ageInput", "Main", 10, 50, 120, 32],
      ["#secretInput", "Main", 140, 50, 100, 32],
      ["#colorInput", "Main", 250, 50, 60, 32],
      ["#dateInput", "Main", 10, 90, 160, 32],
      ["#timeInput", "Main", 180, 90, 120, 32],
      ["#notes", "Main", 10, 130, 340, 60],
      ["#wifi", "Main", 10, 200, 160, 28],
      ["#terms", "Main", 180, 200, 170, 28],
      ["#vanilla", "Main", 10, 235, 160, 22],
      ["#chocolate", "Main", 180, 235, 170, 22],
      ["#volume", "Main", 10, 270, 300, 30],
      ["#level", "Main", 320, 300, 30, 120],
      ["#loading", "Main", 10, 310, 300, 20],
      ["#page", "Main", 10, 340, 300, 120],
      ["#panel .Panel-panelText", "panel", 10, 10, 200, 30],
      ["#panel .Panel-panelSwitch", "panel", 220, 10, 110, 30],
    ];
    const parents = { Main: { selector: "#Main", width: 360, height: 640 }, panel: { selector: "#panel", width: 340, height: 80 } };
    await withApp(browser, www, async ({ page }) => {
      await page.setViewportSize({ width: 360, height: 640 });
      await waitForMain(page);
      const measured = await page.evaluate(
        ({ boxes, parents }) =>
          boxes.map(([selector, parent]) => {
            const holder = document.querySelector(parents[parent].selector);
            const outer = holder.getBoundingClientRect();
            const rect = document.querySelector(selector).getBoundingClientRect();
            return {
              holder: { width: holder.clientWidth, height: holder.clientHeight },
              rect: { left: rect.left - outer.left - holder.clientLeft, top: rect.top - outer.top - holder.clientTop, width: rect.width, height: rect.height },
            };
          }),
        { boxes, parents },
      );
      boxes.forEach(([selector, parentName, left, top, width, height], index) => {
        const parent = parents[parentName];
        const { holder, rect } = measured[index];
        // The scaled layout: the designed share of the parent, to 1/100 %.
        const share = (value, of, actual) => (Math.round((value / of) * 10000) / 10000) * actual;
        const expected = {
          left: share(left, parent.width, holder.width),
          top: share(top, parent.height, holder.height),
          width: share(width, parent.width, holder.width),
          height: share(height, parent.height, holder.height),
        };
        for (const side of ["left", "top", "width", "height"]) {
          assert.ok(Math.abs(rect[side] - expected[side]) < 0.6, `${selector} ${side}: ${rect[side]} instead of ${expected[side]}`);
        }
      });

      // The element of each kind, with the control's classes beside its own.
      const kinds = await page.evaluate(() =>
        Object.fromEntries(
          ["nameInput", "ageInput", "notes", "wifi", "terms", "vanilla", "volume", "loading", "page"].map((id) => {
            const element = document.getElementById(id);
            return [id, `${element.tagName.toLowerCase()}.${[...element.classList].sort().join(".")}`];
          }),
        ),
      );
      assert.deepEqual(kinds, {
        nameInput: "input.form-control.form-control-sm.kov-text-input.name-field",
        ageInput: "input.form-control.form-control-sm.kov-number-input.rounded-pill",
        notes: "textarea.form-control.form-control-sm.kov-textarea-input",
        wifi: "div.form-check.form-switch.kov-switch-input.wifi-box",
        terms: "div.form-check.kov-checkbox-input",
        vanilla: "div.form-check.kov-radio-input",
        volume: "input.form-range.kov-range-input",
        loading: "div.kov-progress.progress",
        page: "iframe.kov-iframe",
      });
      // The non-visual controls draw nothing.
      assert.equal(await page.locator("#ticker, #fetcher, #socket").count(), 0);
    });
  });

  test("text inputs and the text area carry their values both ways and run their events", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForMain(page);
      const name = page.locator("#nameInput");
      assert.equal(await name.inputValue(), "Ada");
      assert.equal(await name.getAttribute("placeholder"), "Your name");
      assert.equal(await name.getAttribute("title"), 'Your "name"');
      assert.equal(await name.getAttribute("type"), "text");

      // Typed: each input event finds the new value on the object.
      await name.fill("");
      await name.pressSequentially("Gr");
      assert.deepEqual((await appValue(page, "inputs")).slice(-2), [
        [true, "G", "input"],
        [true, "Gr", "input"],
      ]);
      await name.press("Tab");
      assert.equal(await appValue(page, "changed"), "Gr");
      assert.equal(await main(page, () => app._getLoadedViews().Main.nameInput.value), "Gr");
      // Set on the object: shown.
      await main(page, () => (app._getLoadedViews().Main.nameInput.value = "Linus"));
      await page.waitForFunction(() => document.getElementById("nameInput").value === "Linus");

      // The number input: a number both ways, with its range.
      const age = page.locator("#ageInput");
      assert.equal(await age.inputValue(), "2.5");
      assert.deepEqual(await age.evaluate((input) => [input.type, input.min, input.max, input.step]), ["number", "1", "10", "0.5"]);
      await age.fill("7.5");
      assert.equal(await appValue(page, "ageSeen"), 7.5);
      await main(page, () => (app._getLoadedViews().Main.ageInput.value = 3));
      await page.waitForFunction(() => document.getElementById("ageInput").value === "3");

      // Types, sizes, read-only: as the roles give them.
      const fields = await page.evaluate(() =>
        ["secretInput", "colorInput", "dateInput", "timeInput"].map((id) => {
          const input = document.getElementById(id);
          return [input.type, input.value, input.readOnly, [...input.classList].filter((name) => /form-control-/.test(name)).join(" ")];
        }),
      );
      const today = await page.evaluate(() => luxon.DateTime.now().toFormat("yyyy-MM-dd"));
      assert.deepEqual(fields, [
        ["password", "", false, "form-control-lg"],
        // A colour input is never read-only.
        ["color", "#ff0000", false, "form-control-sm form-control-color"],
        ["date", today, false, "form-control-sm"],
        ["time", "10:30", true, "form-control-sm"],
      ]);
      await page.locator("#secretInput").fill("s3cret");
      assert.equal(await main(page, () => app._getLoadedViews().Main.secretInput.value), "s3cret");

      // The text area: lines both ways, and its keyboard events.
      const notes = page.locator("#notes");
      assert.equal(await notes.inputValue(), "first line\nsecond line");
      assert.equal(await notes.getAttribute("tabindex"), "3");
      await notes.press("End");
      await notes.press("x");
      assert.deepEqual(await appValue(page, "lastKey"), [true, "x", "first line\nsecond linex"]);
      await main(page, () => (app._getLoadedViews().Main.notes.value = "one\ntwo\nthree"));
      await page.waitForFunction(() => document.getElementById("notes").value === "one\ntwo\nthree");

      // Common members reach the element.
      await main(page, () => {
        const view = app._getLoadedViews().Main;
        view.nameInput.disabled = true;
        view.nameInput.readonly = true;
        view.notes.hidden = true;
      });
      await page.locator("#notes").waitFor({ state: "hidden" });
      assert.equal(await name.isDisabled(), true);
      assert.equal(await name.evaluate((input) => input.readOnly), true);
    });
  });

  test("switch, checkbox, radio buttons and range carry their values both ways", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForMain(page);
      const wifi = page.locator("#wifi input");
      assert.equal(await wifi.isChecked(), false);
      assert.equal(await wifi.getAttribute("role"), "switch");
      assert.equal(await page.locator("#wifi label").innerText(), "Wi-Fi");
      // A click on the label toggles the input: the change handler runs once.
      await page.locator("#wifi label").click();
      assert.deepEqual(await appValue(page, "wifiChanges"), [[true, true]]);
      assert.equal(await main(page, () => app._getLoadedViews().Main.wifi.value), true);
      await main(page, () => (app._getLoadedViews().Main.wifi.value = false));
      await page.waitForFunction(() => !document.querySelector("#wifi input").checked);

      // The checkbox starts checked, in the colour of its kind.
      const terms = page.locator("#terms input");
      assert.equal(await terms.isChecked(), true);
      assert.match(await terms.getAttribute("class"), /\bbg-success\b/);
      await terms.click();
      assert.deepEqual(await appValue(page, "termsChanged"), [true, false]);
      assert.doesNotMatch(await terms.getAttribute("class"), /\bbg-success\b/);
      await main(page, () => (app._getLoadedViews().Main.terms.value = true));
      await page.waitForFunction(() => document.querySelector("#terms input").checked);

      // Radio buttons: the group's choice is app.flavour.
      assert.equal(await appValue(page, "flavour"), null);
      assert.equal(await page.locator("#Main input[name=flavour]:checked").count(), 0);
      await page.locator("#chocolate label").click();
      assert.equal(await appValue(page, "flavour"), "chocolate");
      assert.deepEqual(await appValue(page, "flavourChanges"), [[true, "chocolate", "chocolate"]]);
      assert.match(await page.locator("#chocolate input").getAttribute("class"), /\bbg-danger\b/);
      await page.locator("#vanilla input").click();
      assert.equal(await appValue(page, "flavour"), "vanilla");
      assert.equal(await page.locator("#chocolate input").isChecked(), false);
      // Set on the app: the button of that value is checked.
      await main(page, () => (app.flavour = "chocolate"));
      await page.waitForFunction(() => document.querySelector("#chocolate input").checked && !document.querySelector("#vanilla input").checked);
      // A checked button whose value changes keeps the group's choice.
      await main(page, () => (app._getLoadedViews().Main.chocolate.value = "dark chocolate"));
      await page.waitForFunction(() => app.flavour === "dark chocolate");
      assert.equal(await page.locator("#chocolate input").isChecked(), true);
      assert.equal(await page.locator("#chocolate input").inputValue(), "dark chocolate");

      // The range: a number both ways, input while it moves and change at the end.
      const volume = page.locator("#volume");
      assert.deepEqual(await volume.evaluate((input) => [input.value, input.min, input.max, input.step, input.title]), ["10", "0", "20", "2", "Volume"]);
      await volume.focus();
      await volume.press("ArrowRight");
      assert.deepEqual(await appValue(page, "volumeInputs"), [12]);
      assert.deepEqual(await appValue(page, "volumeChanged"), [true, 12]);
      assert.deepEqual(await appValue(page, "volumeKey"), [true, "ArrowRight", 12]);
      assert.equal(await main(page, () => app._getLoadedViews().Main.volume.value), 12);
      await main(page, () => (app._getLoadedViews().Main.volume.value = 4));
      await page.waitForFunction(() => document.getElementById("volume").value === "4");
      // The vertical range runs bottom to top.
      assert.deepEqual(
        await page.locator("#level").evaluate((input) => [getComputedStyle(input).writingMode, getComputedStyle(input).direction, input.value]),
        ["vertical-lr", "rtl", "50"],
      );
    });
  });

  test("controls of a frame carry their values through the frame control", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForMain(page);
      const text = page.locator("#panel .Panel-panelText");
      assert.match(await text.getAttribute("id"), /^panelText-[a-z0-9]{10}$/);
      assert.equal(await text.inputValue(), "in frame");
      await text.fill("typed");
      assert.deepEqual(await appValue(page, "panelTyped"), [true, "typed"]);
      assert.equal(await main(page, () => app._getLoadedFrames().Panel.panelText.value), "typed");
      await main(page, () => (app._getLoadedFrames().Panel.panelText.value = "from the object"));
      await page.waitForFunction(() => document.querySelector("#panel .Panel-panelText").value === "from the object");
      await page.locator("#panel .Panel-panelSwitch input").click();
      assert.equal(await main(page, () => app._getLoadedFrames().Panel.panelSwitch.value), true);
    });
  });

  test("the progress bar follows its value and the inline frame loads its page", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForMain(page);
      const bar = page.locator("#loading .progress-bar");
      const share = () => page.evaluate(() => {
        const outer = document.getElementById("loading").getBoundingClientRect().width;
        return Math.round((document.querySelector("#loading .progress-bar").getBoundingClientRect().width / outer) * 100);
      });
      // Bootstrap animates the width: wait for it to settle.
      const waitForShare = (percent) =>
        page.waitForFunction((wanted) => {
          const outer = document.getElementById("loading").getBoundingClientRect().width;
          return Math.round((document.querySelector("#loading .progress-bar").getBoundingClientRect().width / outer) * 100) === wanted;
        }, percent);
      await waitForShare(30);
      assert.equal(await bar.innerText(), "Loading");
      const classes = await bar.getAttribute("class");
      assert.match(classes, /\bbg-success\b/);
      assert.doesNotMatch(classes, /progress-bar-striped/);
      assert.equal(await page.locator("#loading").getAttribute("aria-valuenow"), "30");
      // The click handler moves it through its own object.
      await page.locator("#loading").click();
      assert.equal(await appValue(page, "progressThis"), true);
      await waitForShare(40);
      await main(page, () => (app._getLoadedViews().Main.loading.value = 250));
      await waitForShare(100);
      assert.equal(await share(), 100);

      // The inline frame: its page and its load handler.
      await waitForApp(page, () => app.frameLoads >= 1);
      assert.equal(await appValue(page, "frameThis"), true);
      const frame = page.locator("#page");
      assert.equal(await frame.getAttribute("src"), "app/files/inner.html");
      assert.equal(await frame.getAttribute("title"), "Inner page");
      assert.equal(await page.frameLocator("#page").locator("#inner").innerText(), "Inner page");
      await main(page, () => (app._getLoadedViews().Main.page.source = "app/files/data.json"));
      await waitForApp(page, () => app.frameLoads >= 2);
    });
  });

  test("a timer ticks until it is stopped, on a view and on a dialog", async () => {
    await withApp(browser, www, async ({ page }) => {
      await waitForMain(page);
      // Nothing starts a timer by itself: a tick of one started with the
      // view would be due before a period from now.
      const period = await main(page, () => app._getLoadedViews().Main.ticker.interval);
      await timersDue(page, period);
      assert.equal(await appValue(page, "ticks"), undefined);
      await main(page, () => app._getLoadedViews().Main.ticker.start());
      await waitForApp(page, () => app.ticks === 3);
      // The third tick stopped it: a fourth would be due within a period.
      await timersDue(page, period);
      assert.equal(await appValue(page, "ticks"), 3);
      assert.equal(await appValue(page, "tickThis"), true);
      assert.equal(await main(page, () => app._getLoadedViews().Main.ticker.timer), null);

      // setInterval restarts a running timer with the new period.
      await main(page, () => {
        app.ticks = 0;
        const ticker = app._getLoadedViews().Main.ticker;
        ticker.start();
        ticker.setInterval(10);
      });
      await waitForApp(page, () => app.ticks === 3);
      assert.equal(await main(page, () => app._getLoadedViews().Main.ticker.interval), 10);

      await main(page, () => app._getLoadedDialogs().Ask.askTicker.start());
      await waitForApp(page, () => Array.isArray(app.askTicks));
      assert.deepEqual(await appValue(page, "askTicks"), [true, "askTicker"]);
    });
  });

  test("HTTP requests run their done and fail handlers", async () => {
    await withApp(
      browser,
      www,
      async ({ page, problems, settled }) => {
        await waitForMain(page);
        await main(page, () => app._getLoadedViews().Main.fetcher.execute());
        await waitForApp(page, () => Array.isArray(app.httpDone));
        assert.deepEqual(await appValue(page, "httpDone"), [true, 200, "success", "Hello over HTTP"]);
        assert.equal(await appValue(page, "httpFail"), undefined);

        // The failure this test provokes is the only one allowed.
        await main(page, () => app._getLoadedViews().Main.missing.execute());
        await waitForApp(page, () => Array.isArray(app.missingFail));
        assert.deepEqual(await appValue(page, "missingFail"), [true, 404, "error"]);
        assert.equal(await appValue(page, "missingDone"), undefined);
        const isProvoked = (problem) => /^HTTP 404: .*app\/files\/missing\.json/.test(problem);
        await eventually(() => problems.some(isProvoked), "the 404 of missing.json");
        // Once the request has ended, and what its end queued has run.
        await settled();
        const provoked = problems.filter(isProvoked);
        assert.equal(provoked.length, 1, problems.join("\n"));
        problems.splice(problems.indexOf(provoked[0]), 1);

        // A POST with a header of the app's own and a JSON body.
        const base = `http://127.0.0.1:${echo.address().port}/`;
        await main(
          page,
          (url) => {
            const fetcher = app._getLoadedViews().Main.fetcher;
            app.httpDone = null;
            fetcher.url = url;
            fetcher.method = "POST";
            fetcher.contentType = "application/json";
            fetcher.data = { name: "Ada", tags: ["a", "b"] };
            fetcher.setHeader("X-Test", "yes");
            fetcher.execute();
          },
          `${base}echo`,
        );
        await waitForApp(page, () => Array.isArray(app.httpDone));
        const answer = await main(page, () => app._getLoadedViews().Main.fetcher.response);
        assert.deepEqual(answer, {
          method: "POST",
          url: "/echo",
          contentType: "application/json",
          test: "yes",
          body: '{"name":"Ada","tags":["a","b"]}',
        });

        // The request data for each method and content type.
        const bodies = await page.evaluate(() => {
          const transform = (http) => app._transformHttpRequest(http);
          const form = transform({ method: "POST", contentType: false, data: { a: 1, list: ["x", "y"] } });
          return [
            transform({ method: "GET", contentType: "application/x-www-form-urlencoded", data: { q: "a b", n: 2 } }),
            transform({ method: "GET", data: {} }) ?? "none",
            transform({ method: "POST", contentType: "application/x-www-form-urlencoded", data: { q: "a&b" } }),
            transform({ method: "PUT", contentType: "application/json", data: { n: [1] } }),
            form instanceof FormData ? [...form.entries()] : "not a form",
            transform({ method: "POST", contentType: "text/plain", data: "as it is" }),
          ];
        });
        assert.deepEqual(bodies, [
          "q=a%20b&n=2",
          "none",
          "q=a%26b",
          '{"n":[1]}',
          [
            ["a", "1"],
            ["list", "x"],
            ["list", "y"],
          ],
          "as it is",
        ]);
      },
      // The echo server is the test's own, on the loopback.
      { allow: [/status of 404/], reach: [`http://127.0.0.1:${echo.address().port}`] },
    );
  });

  test("a WebSocket opens, sends, receives and closes with its server's code and reason", async () => {
    const reach = [`http://127.0.0.1:${echo.address().port}`];
    await withApp(browser, www, async ({ page }) => {
      await waitForMain(page);
      // Constructed and untouched: nothing connects.
      assert.deepEqual(
        await main(page, () => {
          const socket = app._getLoadedViews().Main.socket;
          return [socket.socket, socket.status, socket.url, [...socket.protocols]];
        }),
        [null, 0, "ws://127.0.0.1:9/", ["chat", "json"]],
      );
      await main(
        page,
        (url) => {
          const socket = app._getLoadedViews().Main.socket;
          socket.url = url;
          socket.open();
        },
        `ws://127.0.0.1:${echo.address().port}/chat`,
      );
      await waitForApp(page, () => Array.isArray(app.wsOpen));
      assert.deepEqual(await appValue(page, "wsOpen"), [true, 1, "chat"]);
      assert.deepEqual(echo.offeredProtocols.at(-1), ["chat", "json"]);

      await main(page, () => app._getLoadedViews().Main.socket.send("hello"));
      await waitForApp(page, () => app.wsMessages?.length === 1);
      assert.deepEqual(await appValue(page, "wsMessages"), ["echo: hello"]);
      assert.equal(await main(page, () => app._getLoadedViews().Main.socket.message), "echo: hello");

      await main(page, () => app._getLoadedViews().Main.socket.send("bye"));
      await waitForApp(page, () => Array.isArray(app.wsClosed));
      assert.deepEqual(await appValue(page, "wsClosed"), [4000, "done", 3]);
      assert.equal(await appValue(page, "wsError"), undefined);
      assert.deepEqual(echo.socketMessages.slice(-2), ["hello", "bye"]);
    }, { reach });
  });
});
