#!/usr/bin/env node
// The web build in headless Chromium at a phone's size with touch: it reaches the home screen, a touch
// lifts the character, a value written is there after a reload, a second visit plays with the server
// gone (the offline copy), a browser that refuses the page its storage still plays and says so once, and
// no page error shows on the way. Screenshots go to build/web-test/.
//
//   node tests/web/browser.test.js [build/web]
"use strict";
const fs = require("fs");
const path = require("path");
const {Browser} = require("./cdp.js");
const {serve} = require("../../tools/web-serve.js");

const root = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build", "web"));
const shots = path.join(__dirname, "..", "..", "build", "web-test");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let failures = 0;
function check(what, ok, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${ok || !detail ? "" : ": " + detail}`);
  if (!ok) failures++;
}

// An expect's answer: "ok: ..." when it holds.
const holds = (answer) => answer.startsWith("ok:");

// Runs the expect `line` until it holds, for up to `ms` of real time while the page's own loop plays on;
// "" then, else the last answer.
async function until(page, line, ms = 30000) {
  const end = Date.now() + ms;
  let answer = "";
  while (Date.now() < end) {
    answer = await page.console(line);
    if (holds(answer)) return "";
    await sleep(100);
  }
  return answer.trim();
}

async function visit(page, url) {
  await page.goto(url);
  await page.eval("quillabee.started", 60000);
  return until(page, "expect Canvas/Menu .active == true");
}

// A browser that keeps nothing for the page (a private window, storage switched off): IndexedDB refuses
// to open. The game plays from memory, the refusal is logged, and the game's own notice tells the player
// once that nothing is kept.
async function storageRefused(browser, url) {
  const page = await browser.newPage();
  await page.start({width: 390, height: 844, scale: 3, touch: true});
  await page.send("Page.addScriptToEvaluateOnNewDocument", {
    source: `IDBFactory.prototype.open = function () {
      throw new DOMException("The user denied permission to access the database.", "InvalidStateError");
    };`,
  });
  const home = await visit(page, url);
  check("storage refused: the home screen shows", home === "", home);
  check("storage refused: it is logged",
        page.messages.some((m) => m.startsWith("warning: quillabee: the browser keeps no data for this page")));
  await page.console("pref set webCheck int 17");
  await page.console("pref set webCheck int 18");
  const value = await page.console("pref get webCheck");
  check("storage refused: values stay in memory", value.trim() === "webCheck = 18", value);
  const shown = await until(page, "expect Notices/Toast .active == true", 5000);
  check("storage refused: the game's notice shows", shown === "", shown);
  const line = (await page.console("get Notices/Toast/Line .Text.text")).trim();
  check("storage refused: the notice says the data is not kept", /Could not save/.test(line), line);
  await page.screenshot(path.join(shots, "storage-refused.png"));
  await page.console("pref set webCheck int 19");
  await sleep(300);
  const notices = page.messages.filter((m) => m.includes("notice: ")).length;
  check("storage refused: told once", notices === 1, `${notices} notices`);
  check("storage refused: no page error", page.errors.length === 0, "\n  " + page.errors.join("\n  "));
  await page.send("Page.close");
}

// Which form of the program the page loaded: "simd" or "plain".
async function programForm(page) {
  const names = await page.eval("performance.getEntriesByType('resource').map((e) => e.name).join(' ')");
  return /quillabee\.simd\.wasm/.test(names) ? "simd" : /quillabee\.wasm/.test(names) ? "plain" : "none";
}

// A browser without wasm SIMD (as ?simd=0 pretends) loads the plain program and plays the same.
async function plainProgram(browser, url) {
  const page = await browser.newPage();
  await page.start({width: 390, height: 844, scale: 3, touch: true});
  const home = await visit(page, url + "&simd=0");
  check("without SIMD: the home screen shows", home === "", home);
  check("without SIMD: the plain program runs", (await programForm(page)) === "plain", await programForm(page));
  await page.console("press Canvas/Menu/StartButton");
  check("without SIMD: a run starts", (await until(page, "expect GameManager GameManager.gameStatus == 1")) === "");
  check("without SIMD: no page error", page.errors.length === 0, "\n  " + page.errors.join("\n  "));
  await page.send("Page.close");
}

async function main() {
  if (!fs.existsSync(path.join(root, "index.html"))) throw new Error(`no web build in ${root} (make web)`);
  fs.mkdirSync(shots, {recursive: true});
  const server = await serve(root, 0);
  const url = `http://127.0.0.1:${server.address().port}/?seed=7&clock=2026-05-07T09:00:00`;
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.start({width: 390, height: 844, scale: 3, touch: true});

    const home = await visit(page, url);
    check("the home screen shows", home === "", home);
    check("a fresh store: no run yet", holds(await page.console("expect GameManager GameManager.gameStatus == 0")));
    check("Chromium runs the SIMD program", (await programForm(page)) === "simd", await programForm(page));
    await page.screenshot(path.join(shots, "home.png"));

    // A run, then a real touch on the canvas: the character, hanging until the first tap, takes off.
    await page.console("press Canvas/Menu/StartButton");
    check("the start button starts a run", (await until(page, "expect GameManager GameManager.gameStatus == 1")) === "");
    await sleep(500);  // past the start's guard against a double tap's second flap
    check("the character hangs before the first tap",
          holds(await page.console('expect Field/StandartSkins/Player0 .Rigidbody2D.bodyType == "Static"')));
    await page.touch(195, 500);
    const lifted = await until(page, 'expect Field/StandartSkins/Player0 .Rigidbody2D.bodyType == "Dynamic"', 5000);
    check("a touch lifts the character", lifted === "", lifted);
    await page.screenshot(path.join(shots, "run.png"));

    // Left alone the character falls; the result panel's picture is copied from the page's canvas:
    // as wide as the canvas, without the share bar's rows.
    check("the run ends", (await until(page, "expect GameManager GameManager.gameStatus == 2", 20000)) === "");
    check("the continue offer shows", (await until(page, "expect Canvas/ContinuePanel .active == true", 10000)) === "");
    await sleep(800);  // the offer's buttons take taps once it is in
    await page.console("press Canvas/ContinuePanel/BtnDecline");
    const picture = await page.eval(`new Promise((resolve) => {
      const end = Date.now() + 10000;
      const look = () => {
        const names = FS.readdir("/cache").filter((n) => /^Screenshot.*\\.png$/.test(n));
        if (names.length) {
          const bytes = FS.readFile("/cache/" + names[0]);
          const word = (at) => ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
          return resolve({width: word(16), height: word(20), canvas: [Module.canvas.width, Module.canvas.height]});
        }
        if (Date.now() > end) return resolve(null);
        setTimeout(look, 100);
      };
      look();
    })`);
    check("the result picture is written from the canvas",
          picture && picture.width === picture.canvas[0] && picture.height > 0 && picture.height < picture.canvas[1],
          JSON.stringify(picture));

    // Values written now are there after a reload (written back to IndexedDB within a second).
    await page.console("pref set webCheck int 4711");
    await sleep(1000);
    const kept = await visit(page, url);
    check("the home screen shows after a reload", kept === "", kept);
    const value = await page.console("pref get webCheck");
    check("a value is kept over a reload", value.trim() === "webCheck = 4711", value);

    await plainProgram(browser, url);

    // The offline copy: once the service worker holds the build, the game plays with no server at all.
    const cached = await page.eval(
      "navigator.serviceWorker.ready.then(() => caches.keys()).then((k) => k.filter((n) => n.startsWith('quillabee-')).length)");
    check("the service worker keeps the build", cached === 1, `caches: ${cached}`);
    await page.eval("caches.keys().then((k) => caches.open(k.find((n) => n.startsWith('quillabee-')))).then((c) => c.keys()).then((r) => r.length)");
    server.close();
    server.closeAllConnections();
    const offline = await visit(page, url);
    check("a second visit plays offline", offline === "", offline);
    await page.console("press Canvas/Menu/StartButton");
    check("an offline run starts", (await until(page, "expect GameManager GameManager.gameStatus == 1")) === "");
    await page.screenshot(path.join(shots, "offline.png"));

    check("no page error", page.errors.length === 0, "\n  " + page.errors.join("\n  "));
    await page.send("Page.close");

    await storageRefused(browser, url);
  } finally {
    await browser.close();
  }
  if (failures > 0) {
    console.log(`${failures} check(s) failed`);
    process.exit(1);
  }
  console.log("web: every check held");
}

main().catch((error) => {
  console.error("web test:", error.message || error);
  process.exit(1);
});
