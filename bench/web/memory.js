#!/usr/bin/env node
// What holds the web build's memory, step by step, in headless Chromium at a phone's size (390x844
// points at 3x, touch): at home, with each panel open, during a run, on the result and at home again.
// After each step the console's `heap`: the allocator's figures (in use, and the heap's top, which never
// comes down), the frames that grew the heap, then `memory`: the frame surface, the sprite rasters
// drawn and kept (the largest by path), the generated pictures and the texts' own rasters; and the
// longest frame of the game's loop since the step before (a panel opening, a run ending).
//
//   node bench/web/memory.js [build/web] [--brief]      (--brief: the allocator's line only)
"use strict";
const path = require("path");
const {Browser} = require("../../tests/web/cdp.js");
const {serve} = require("../../tools/web-serve.js");

const repo = path.join(__dirname, "..", "..");
const args = process.argv.slice(2).filter((a) => !a.startsWith("--"));
const brief = process.argv.includes("--brief");
const root = path.resolve(args[0] || path.join(repo, "build", "web"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  const server = await serve(root, 0);
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.start({width: 390, height: 844, scale: 3, touch: true});
    await page.goto(`http://127.0.0.1:${server.address().port}/?seed=7&clock=2026-05-07T09:00:00`);
    await page.eval("quillabee.started", 60000);
    await page.eval("new Promise((r) => { const t = () => quillabee.homeDrawnAt ? r() : setTimeout(t, 20); t(); })");
    const step = async (name) => {
      const answer = await page.console("heap");
      const memory = await page.eval("quillabee.memory()");
      const frames = await page.eval("quillabee.frameStats()");
      const js = (memory.jsHeap / 1048576).toFixed(1);
      const wasm = (memory.wasmHeap / 1048576).toFixed(1);
      console.log(`== ${name}: wasm heap ${wasm} MiB, JS heap ${js} MiB; ` +
                  `longest frame since the last step ${frames.longestMs.toFixed(1)} ms`);
      console.log(brief ? answer.split("\n")[0] : answer.trimEnd());
    };
    const press = async (presses, ms = 1500) => {
      for (const p of presses) {
        const answer = await page.console("press " + p);
        if (answer) console.log(`  ${p}: ${answer.trim()}`);
        await sleep(700);
      }
      await sleep(ms);
    };
    const close = async (count) => {
      for (let i = 0; i < count; i++) {
        await page.console("key escape");
        await sleep(500);
      }
      await sleep(1000);
    };
    await sleep(1000);
    await step("home, at first");
    await sleep(8000);  // the closed panels' pictures are made ahead while the home screen rests
    await step("home, at rest");
    for (const [name, presses] of [
      ["picker", ["Canvas/Menu/SkinsButton"]],
      ["editor", ["Canvas/Menu/SkinsButton", "Canvas/OpenSkin/NoSkins/NewSkin"]],
      ["wheel", ["Canvas/Menu/FortuneButton"]],
      ["settings", ["Canvas/Menu/BottomPanel/SettingsButton"]],
      ["documents", ["Canvas/Menu/BottomPanel/SettingsButton", "PrivacyButton"]],
    ]) {
      await press(presses);
      await step(name + " open");
      await close(presses.length);
    }
    await step("home, the panels closed");

    await page.console("press Canvas/Menu/StartButton");
    await sleep(400);
    const stop = Date.now() + 15000;
    let ended = false;
    while (Date.now() < stop && !ended) {
      await page.touch(195, 500);
      await sleep(300);
      ended = !/= 1$/m.test(await page.console("get GameManager GameManager.gameStatus"));
    }
    await step("run" + (ended ? ", ended" : ""));
    if (!ended) await page.console("call GameManager GameManager.GameOver");
    await sleep(1500);
    await step("continue offer");
    await page.console("press Canvas/ContinuePanel/BtnDecline");
    await sleep(3000);  // the result picture is captured and written
    await step("result");
    await page.console("press Canvas/ResultPanel/BtnRefresh");
    await sleep(3000);
    await step("home again");
    if (page.errors.length) console.log("page errors:\n  " + page.errors.join("\n  "));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error("bench/web/memory:", e.message || e);
  process.exit(1);
});
