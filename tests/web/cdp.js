// Headless Chromium (Debian's own, found on PATH or in $QB_CHROMIUM) driven over the DevTools protocol
// on a pipe: no packages, no download. One page, with the calls the browser test and bench/web need.
"use strict";
const {spawn, execFileSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

function findChromium() {
  if (process.env.QB_CHROMIUM) return process.env.QB_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"}).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (tools/install-deps web installs Debian's); or set QB_CHROMIUM");
}

class Browser {
  static async launch(extraArgs = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "qb-chromium-"));
    const args = [
      "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--disable-default-apps", "--mute-audio",
      "--autoplay-policy=user-gesture-required", `--user-data-dir=${profile}`, "--remote-debugging-pipe",
      ...extraArgs,
    ];
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    const child = spawn(findChromium(), args, {stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"]});
    child.stderr.on("data", () => {});
    const browser = new Browser(child, profile);
    await browser.send("Target.setDiscoverTargets", {discover: true});
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffer = "";
    child.stdio[4].on("data", (chunk) => {
      buffer += chunk.toString("utf8");
      let end;
      while ((end = buffer.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.receive(message);
      }
    });
    child.on("exit", () => {
      for (const {reject} of this.waiting.values()) reject(new Error("chromium exited"));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiter = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (!waiter) return;
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }

  async newPage() {
    const {targetId} = await this.send("Target.createTarget", {url: "about:blank"});
    const {sessionId} = await this.send("Target.attachToTarget", {targetId, flatten: true});
    return new Page(this, sessionId, targetId);
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]);
    } catch {}
    if (this.child.exitCode === null) {
      const gone = new Promise((resolve) => this.child.once("exit", resolve));
      this.child.kill("SIGKILL");
      await gone;
    }
    // The browser's helper processes may still be writing for a moment after it is gone.
    try {
      fs.rmSync(this.profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
    } catch {}
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];    // uncaught exceptions and console.error lines
    this.messages = [];  // every console line, for the reports
    this.handlers = new Map();
    browser.on((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.exceptionThrown") {
        const d = message.params.exceptionDetails;
        this.errors.push("page error: " + ((d.exception && d.exception.description) || d.text));
      } else if (message.method === "Runtime.consoleAPICalled") {
        const text = message.params.args.map((a) => (a.value !== undefined ? a.value : a.description)).join(" ");
        this.messages.push(`${message.params.type}: ${text}`);
        if (message.params.type === "error") this.errors.push("console error: " + text);
      } else if (message.method === "Log.entryAdded" && message.params.entry.level === "error") {
        const e = message.params.entry;
        // The game's own requests to other sites (the connectivity probe) fail on a machine without the
        // internet, and the browser logs that; a file of the page itself failing is an error.
        const foreign = e.source === "network" && e.url && this.origin && !e.url.startsWith(this.origin);
        if (!foreign) this.errors.push(`log error (${e.source}): ${e.text} ${e.url || ""}`);
      }
      const handler = this.handlers.get(message.method);
      if (handler) handler(message.params);
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async start({width = 390, height = 844, scale = 3, touch = true} = {}) {
    await this.send("Runtime.enable");
    await this.send("Page.enable");
    await this.send("Log.enable");
    await this.send("Emulation.setDeviceMetricsOverride", {width, height, deviceScaleFactor: scale, mobile: true});
    if (touch) await this.send("Emulation.setTouchEmulationEnabled", {enabled: true, maxTouchPoints: 5});
  }

  // Resolves once the page's load event fired.
  async goto(url) {
    this.origin = new URL(url).origin;
    const loaded = new Promise((resolve) => this.handlers.set("Page.loadEventFired", resolve));
    await this.send("Page.navigate", {url});
    await loaded;
  }

  async reload() {
    const loaded = new Promise((resolve) => this.handlers.set("Page.loadEventFired", resolve));
    await this.send("Page.reload", {ignoreCache: false});
    await loaded;
  }

  // The value of a page expression (promises awaited).
  async eval(expression, timeoutMs = 60000) {
    const result = await Promise.race([
      this.send("Runtime.evaluate", {expression, awaitPromise: true, returnByValue: true}),
      new Promise((_, reject) => setTimeout(() => reject(new Error(`timed out: ${expression}`)), timeoutMs)),
    ]);
    if (result.exceptionDetails) {
      const d = result.exceptionDetails;
      throw new Error(`${expression}: ${(d.exception && d.exception.description) || d.text}`);
    }
    return result.result.value;
  }

  console(line) {
    return this.eval(`quillabee.console(${JSON.stringify(line)})`);
  }

  async touch(x, y) {
    const point = [{x, y, radiusX: 4, radiusY: 4, force: 1, id: 0}];
    await this.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point});
    await this.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  }

  async screenshot(file) {
    const {data} = await this.send("Page.captureScreenshot", {format: "png"});
    fs.writeFileSync(file, Buffer.from(data, "base64"));
  }
}

module.exports = {Browser, findChromium};
