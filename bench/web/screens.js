#!/usr/bin/env node
// Screenshots of the web build at a phone's size (390x844 points at 3x, touch) for a look by eye:
// home, run, result, picker, editor, wheel, settings and documents, into build/web-screens/.
//
//   node bench/web/screens.js [build/web]
"use strict";
const fs = require("fs");
const path = require("path");
const {Browser} = require("../../tests/web/cdp.js");
const {serve} = require("../../tools/web-serve.js");

const repo = path.join(__dirname, "..", "..");
const root = path.resolve(process.argv[2] || path.join(repo, "build", "web"));
const out = path.join(repo, "build", "web-screens");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  fs.mkdirSync(out, {recursive: true});
  const server = await serve(root, 0);
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.start();
    await page.goto(`http://127.0.0.1:${server.address().port}/?seed=7&clock=2026-05-07T09:00:00`);
    await page.eval("quillabee.started");
    await page.eval("new Promise((r) => { const t = () => quillabee.homeDrawnAt ? r() : setTimeout(t, 20); t(); })");
    const shot = async (name) => {
      await sleep(1200);
      await page.screenshot(path.join(out, name + ".png"));
      console.log(name);
    };
    const panel = async (name, presses) => {
      for (const p of presses) {
        const answer = await page.console("press " + p);
        if (answer) console.log(`  ${p}: ${answer.trim()}`);
        await sleep(700);
      }
      await shot(name);
      for (let i = 0; i < presses.length; i++) {
        await page.console("key escape");
        await sleep(500);
      }
    };
    await shot("home");
    await panel("picker", ["Canvas/Menu/SkinsButton"]);
    await panel("editor", ["Canvas/Menu/SkinsButton", "Canvas/OpenSkin/TabMine", "Canvas/OpenSkin/NoSkins/NewSkin"]);
    await panel("wheel", ["Canvas/Menu/FortuneButton"]);
    await panel("settings", ["Canvas/Menu/BottomPanel/SettingsButton"]);
    await panel("documents", ["Canvas/Menu/BottomPanel/SettingsButton", "PrivacyButton"]);
    await page.console("press Canvas/Menu/StartButton");
    await sleep(400);
    for (let i = 0; i < 6; i++) {
      await page.touch(195, 500);
      await sleep(280);
    }
    await page.screenshot(path.join(out, "run.png"));
    console.log("run");
    for (let i = 0; i < 200 && /= 1$/m.test(await page.console("get GameManager GameManager.gameStatus")); i++)
      await sleep(100);
    await shot("continue");
    await page.console("press Canvas/ContinuePanel/BtnDecline");
    await shot("result");
    if (page.errors.length) console.log("page errors:\n  " + page.errors.join("\n  "));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error("screens:", e.message || e);
  process.exit(1);
});
