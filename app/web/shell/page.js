// The page around the game: loading screen and progress, what went wrong when the game cannot start,
// the page's options, touch and sound, the page going hidden, the offline cache and the automation hook
// `quillabee.console(line)` (a promise of the text the headless console prints for that line).
(function () {
  "use strict";
  const $ = (id) => document.getElementById(id);
  const loading = $("loading");
  const bar = $("bar").firstElementChild;
  const status = $("status");
  let failed = false;
  let started = false;
  let startedResolve;
  const startedPromise = new Promise((resolve) => { startedResolve = resolve; });

  const fail = (title, detail) => {
    if (failed) return;
    failed = true;
    loading.classList.remove("gone");
    $("bar").style.display = "none";
    status.style.display = "none";
    const problem = $("problem");
    problem.replaceChildren();
    const b = document.createElement("b");
    b.textContent = title;
    problem.append(b, document.createTextNode(detail));
    problem.style.display = "block";
  };

  if (location.protocol === "file:") {
    fail("Quillabee has to come from a web server.",
         "Browsers do not run it from a file on disk. Serve the folder with any static file server " +
         "(make web-run does) and open the address it prints.");
    return;
  }
  if (typeof WebAssembly !== "object") {
    fail("This browser cannot run Quillabee.", "It needs WebAssembly, which this browser does not offer.");
    return;
  }

  // WebGL drawn by the processor (SwiftShader, llvmpipe, or none at all) costs several times what the
  // game's own filler does: it redraws the whole frame whenever anything moved, where the filler redraws
  // only the boxes that changed. A real GPU draws the frame through WebGL.
  function processorWebGl() {
    try {
      const gl = document.createElement("canvas").getContext("webgl");
      if (!gl) return true;
      const info = gl.getExtension("WEBGL_debug_renderer_info");
      const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
      const lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
      return /SwiftShader|llvmpipe|softpipe|Software/i.test(name);
    } catch (e) {
      return true;
    }
  }

  // ?seed=N&clock=YYYY-MM-DDTHH:MM:SS&renderer=gpu|software, as on the command line.
  const query = new URLSearchParams(location.search);
  const args = [];
  for (const name of ["seed", "clock", "renderer"]) {
    if (query.has(name)) args.push("--" + name, query.get(name));
  }
  if (!query.has("renderer")) args.push("--renderer", processorWebGl() ? "software" : "gpu");

  // The program comes twice: with wasm SIMD, which fills the frame's pixels four at a time, and
  // without, for browsers that lack it (and for ?simd=0). A module of one SIMD instruction tells them apart.
  const SIMD_PROBE = [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11];
  const simd = query.get("simd") !== "0" && typeof WebAssembly === "object" && WebAssembly.validate(new Uint8Array(SIMD_PROBE));

  const canvas = $("canvas");
  const showProgress = (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
    if (m) bar.style.width = Math.min(100, (100 * Number(m[1])) / Number(m[2])) + "%";
    if (text && !m) status.textContent = text;
    else if (m) status.textContent = "Loading…";
  };

  // Sound may start only after the player touched the page; the game opens its device then.
  const touched = () => { Module.qbTouched = true; };
  for (const type of ["pointerdown", "touchstart", "keydown", "mousedown"]) {
    addEventListener(type, touched, {capture: true, passive: true});
  }
  // The first sound device a page opens waits for the browser to start its audio service (some 100 ms
  // in Chromium, all in the frame after the first touch). Asking for the list of devices starts that
  // service beside the page, needs no touch and asks the player nothing.
  if (navigator.mediaDevices && navigator.mediaDevices.enumerateDevices) {
    navigator.mediaDevices.enumerateDevices().catch(() => {});
  }
  // No long-press menu, pinch or double-tap zoom over the game.
  document.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("gesturestart", (e) => e.preventDefault());
  document.addEventListener("dblclick", (e) => e.preventDefault());
  document.addEventListener("touchmove", (e) => { if (e.touches.length > 1) e.preventDefault(); }, {passive: false});

  const audio = (running) => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (running && context.state === "suspended") context.resume().catch(() => {});
    if (!running && context.state === "running") context.suspend().catch(() => {});
  };
  document.addEventListener("visibilitychange", () => {
    const hidden = document.visibilityState === "hidden";
    audio(!hidden);
    if (started) Module._qb_page_hidden(hidden ? 1 : 0);
  });

  const Module = (window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => {
      // The moment the home screen is first on screen, for bench/web (milliseconds since navigation).
      if (window.quillabee && !window.quillabee.homeDrawnAt && text.startsWith("home screen drawn"))
        window.quillabee.homeDrawnAt = performance.now();
      console.info(text);
    },
    setStatus: showProgress,
    monitorRunDependencies: () => {},
    locateFile: (path) => (simd && path === "quillabee.wasm" ? "quillabee.simd.wasm" : path),
    onAbort: (what) => fail("Quillabee stopped.", String(what)),
    qbFailed: (text) => fail("Quillabee cannot start.", text),
    qbStarted: () => {
      started = true;
      bar.style.width = "100%";
      requestAnimationFrame(() => requestAnimationFrame(() => loading.classList.add("gone")));
      startedResolve();
    },
  });

  addEventListener("error", (event) => {
    const text = String(event.message || event.error || "");
    if (/NetworkError|failed to load|fetching of the wasm/i.test(text))
      fail("A file of the game did not arrive.", text + " Check the connection and reload the page.");
  });
  addEventListener("unhandledrejection", (event) => {
    const text = String((event.reason && event.reason.message) || event.reason || "");
    if (/fetch|wasm|NetworkError/i.test(text)) fail("A file of the game did not arrive.", text);
  });

  window.quillabee = {
    started: startedPromise,
    console: (line) => startedPromise.then(() => Module.ccall("qb_console_line", "string", ["string"], [String(line)])),
    // Writes the player's folders back now; resolves to whether the browser kept them.
    flush: () => new Promise((resolve) => Module.qbFlush(resolve)),
    frameStats: () => JSON.parse(Module.ccall("qb_frame_stats", "string", [], [])),
    homeDrawnAt: 0,
    memory: () => ({
      wasmHeap: Module.HEAP8 ? Module.HEAP8.length : 0,
      jsHeap: performance.memory ? performance.memory.usedJSHeapSize : 0,
      heap: JSON.parse(Module.ccall("qb_heap_stats", "string", [], [])),
    }),
  };

  const script = document.createElement("script");
  script.src = simd ? "quillabee.simd.js" : "quillabee.js";
  script.onerror = () => fail("A file of the game did not arrive.", "quillabee.js could not be loaded. Reload the page.");
  document.body.appendChild(script);

  if ("serviceWorker" in navigator) {
    addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.info("quillabee: no offline copy: " + e));
    });
  }
})();
