#!/usr/bin/env node
// The web build's figures, in headless Chromium at a phone's size (390x844 points at 3x, touch):
//   transfer  the first visit's files, gzipped (what a server compressing them sends)
//   start     navigation to the home screen drawn; again with DevTools' "Fast 3G" and 4x CPU slow-down
//   cpu       processor time per animation frame, renderer and GPU processes together, at home and in a
//             run, beside the empty SDL2 page (bench/web/empty.c) on the same canvas in the same run
//   memory    wasm heap + JS heap after the run (and what the allocator holds in the wasm heap)
//   frames    the longest frame of the game's own loop in a 60 s run, and the phases of the longest
//             ones (the console's `frametimes`, platform/core/FrameTimes.h)
//   startFrames  the longest frame from the launch screen to the home screen at rest (its closed panels'
//             pictures made meanwhile), alone and with the raster slices run after it before the next frame
//
//   bench/web/build-empty && node bench/web/measure.js [build/web] [build/web-empty] [--quick]
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const {Browser} = require("../../tests/web/cdp.js");
const {serve} = require("../../tools/web-serve.js");

const repo = path.join(__dirname, "..", "..");
const args = process.argv.slice(2).filter((a) => !a.startsWith("--"));
const quick = process.argv.includes("--quick");
const game = path.resolve(args[0] || path.join(repo, "build", "web"));
const empty = path.resolve(args[1] || path.join(repo, "build", "web-empty"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const query = "?seed=7&clock=2026-05-07T09:00:00";

function transfer(dir) {
  let raw = 0, gz = 0;
  // A browser with wasm SIMD loads that form of the program and never the other (app/web/shell/page.js).
  const unused = fs.existsSync(path.join(dir, "quillabee.simd.wasm")) ? ["quillabee.js", "quillabee.wasm"] : [];
  const walk = (d) => {
    for (const name of fs.readdirSync(d)) {
      const file = path.join(d, name);
      if (d === dir && unused.includes(name)) continue;
      if (fs.statSync(file).isDirectory()) walk(file);
      else {
        const bytes = fs.readFileSync(file);
        raw += bytes.length;
        gz += zlib.gzipSync(bytes, {level: 9}).length;
      }
    }
  };
  walk(dir);
  return {raw, gz};
}

async function phonePage(browser) {
  const page = await browser.newPage();
  await page.start({width: 390, height: 844, scale: 3, touch: true});
  return page;
}

async function homeDrawn(url, slow) {
  const browser = await Browser.launch();
  try {
    const page = await phonePage(browser);
    if (slow) {
      await page.send("Network.enable");
      await page.send("Network.emulateNetworkConditions",
                      {offline: false, latency: 562.5, downloadThroughput: 180 * 1024, uploadThroughput: 84375});
      await page.send("Emulation.setCPUThrottlingRate", {rate: 4});
    }
    await page.goto(url);
    await page.eval("quillabee.started", 300000);
    await page.eval("new Promise((r) => { const t = () => quillabee.homeDrawnAt ? r() : setTimeout(t, 20); t(); })", 300000);
    return await page.eval("quillabee.homeDrawnAt");
  } finally {
    await browser.close();
  }
}

// Processor seconds of the renderer and GPU processes, and the page's animation frames, over `ms`.
async function cpuPerFrame(page, ms, during) {
  const cpu = async () => {
    const {processInfo} = await page.browser.send("SystemInfo.getProcessInfo");
    return processInfo.filter((p) => p.type === "renderer" || p.type === "GPU").reduce((s, p) => s + p.cpuTime, 0);
  };
  await page.eval("window.__frames = 0; (function tick() { window.__frames++; requestAnimationFrame(tick); })(); 0");
  const c0 = await cpu();
  const f0 = await page.eval("window.__frames");
  const stop = Date.now() + ms;
  while (Date.now() < stop) {
    if (during) await during();
    await sleep(50);
  }
  const c1 = await cpu();
  const f1 = await page.eval("window.__frames");
  return {ms: (1000 * (c1 - c0)) / Math.max(1, f1 - f0), frames: f1 - f0};
}

async function main() {
  const report = {};
  const t = transfer(game);
  report.transfer = `${(t.gz / 1048576).toFixed(2)} MiB gzipped (${(t.raw / 1048576).toFixed(2)} MiB as files)`;

  const server = await serve(game, 0, undefined, {gzip: true});  // as a compressing host sends it
  const emptyServer = await serve(empty, 0);
  const url = `http://127.0.0.1:${server.address().port}/${query}`;
  const emptyUrl = `http://127.0.0.1:${emptyServer.address().port}/`;
  try {
    report.start = `${(await homeDrawn(url, false)).toFixed(0)} ms`;
    if (!quick) report.startFast3gCpu4x = `${(await homeDrawn(url, true)).toFixed(0)} ms`;

    const browser = await Browser.launch();
    try {
      const blank = await phonePage(browser);
      await blank.goto(emptyUrl);
      await sleep(1000);
      const emptyCpu = await cpuPerFrame(blank, quick ? 3000 : 10000);
      await blank.send("Page.close");

      const page = await phonePage(browser);
      await page.goto(url);
      await page.eval("quillabee.started", 60000);
      await page.eval("new Promise((r) => { const t = () => quillabee.homeDrawnAt ? r() : setTimeout(t, 20); t(); })");
      await sleep(3000);  // the home screen comes to rest
      const homeCpu = await cpuPerFrame(page, quick ? 3000 : 10000);
      const startFrames = await page.eval("quillabee.frameStats()");  // every frame since the page began
      report.startFrames = `${startFrames.longestMs.toFixed(1)} ms the longest of ${startFrames.frames} frames ` +
                           `(${startFrames.longestWithSlicesMs.toFixed(1)} ms with the raster slices after it; ` +
                           `longest slice ${startFrames.longestSliceMs.toFixed(1)} ms), launch screen to ` +
                           `${quick ? 6 : 13} s at rest on the home screen`;

      // A run kept going by a touch every 0.3 s (the bot would fly it as well).
      await page.console("press Canvas/Menu/StartButton");
      await sleep(400);
      let last = 0;
      const flap = async () => {
        if (Date.now() - last < 300) return;
        last = Date.now();
        await page.touch(195, 500);
        const status = await page.console("get GameManager GameManager.gameStatus");
        if (!/1/.test(status)) {
          await page.console("press Canvas/ContinuePanel/BtnDecline");
          await page.console("press Canvas/ResultPanel/BtnRefresh");
        }
      };
      await page.eval("quillabee.frameStats()");
      await page.console("frametimes on 8");
      const runCpu = await cpuPerFrame(page, quick ? 5000 : 10000, flap);
      const extra = quick ? 5000 : 50000;  // 60 s of play in all for the longest frame
      const end = Date.now() + extra;
      while (Date.now() < end) {
        await flap();
        await sleep(50);
      }
      const frames = await page.eval("quillabee.frameStats()");
      const frameTimes = (await page.console("frametimes")).trim().split("\n");
      const memory = await page.eval("quillabee.memory()");
      const heap = await page.send("Runtime.getHeapUsage");
      report.cpuPerFrame = {
        emptyPage: `${emptyCpu.ms.toFixed(2)} ms (${emptyCpu.frames} frames)`,
        home: `${homeCpu.ms.toFixed(2)} ms (${homeCpu.frames} frames), ${(homeCpu.ms / emptyCpu.ms).toFixed(2)}x the empty page`,
        run: `${runCpu.ms.toFixed(2)} ms (${runCpu.frames} frames), ${(runCpu.ms / emptyCpu.ms).toFixed(2)}x the empty page`,
      };
      const js = memory.jsHeap || heap.usedSize;
      const mib = (bytes) => (bytes / 1048576).toFixed(1);
      report.memory = `${mib(memory.wasmHeap + js)} MiB (wasm heap ${mib(memory.wasmHeap)}, JS heap ${mib(js)}; ` +
                      `the allocator holds ${mib(memory.heap.inUse)} MiB, its peak reached ${mib(memory.heap.top)} MiB)`;
      report.longestFrame = `${frames.longestMs.toFixed(1)} ms over ${frames.frames} frames of the game's loop (${quick ? 10 : 60} s of play)`;
      // Where the frames' time went: the mean of each phase, then the ten longest frames phase by phase.
      report.frameTimes = frameTimes.slice(0, 11);
    } finally {
      await browser.close();
    }
  } finally {
    server.close();
    emptyServer.close();
  }
  console.log(JSON.stringify(report, null, 2));
}

main().catch((e) => {
  console.error("bench/web:", e.message || e);
  process.exit(1);
});
