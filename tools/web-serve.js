#!/usr/bin/env node
// A plain static file server for build/web/ on 127.0.0.1, with nothing but the right content types
// (what any static host does). `make web-run` starts it; the browser test and bench/web use it in-process.
// With {gzip: true} it compresses what a browser accepts compressed, as most hosts do (bench/web's slow-network start).
//
//   node tools/web-serve.js [DIR] [PORT]     PORT 0 (the default 8080 taken?) picks a free one
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json", ".json": "application/json", ".txt": "text/plain; charset=utf-8",
};

function serve(root, port, host = "127.0.0.1", options = {}) {
  root = path.resolve(root);
  const packed = new Map();  // file -> {mtime, bytes}: each file is compressed once
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404, {"content-type": "text/plain"}).end("not found");
        return;
      }
      const headers = {
        "content-type": types[path.extname(file)] || "application/octet-stream",
        "content-length": stat.size,
        "cache-control": "no-cache",
      };
      if (options.gzip && /\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        let entry = packed.get(file);
        if (!entry || entry.mtime !== stat.mtimeMs) {
          entry = {mtime: stat.mtimeMs, bytes: zlib.gzipSync(fs.readFileSync(file), {level: 9})};
          packed.set(file, entry);
        }
        response.writeHead(200, {...headers, "content-length": entry.bytes.length, "content-encoding": "gzip",
                                 "vary": "accept-encoding"});
        response.end(request.method === "HEAD" ? undefined : entry.bytes);
        return;
      }
      response.writeHead(200, headers);
      if (request.method === "HEAD") response.end();
      else fs.createReadStream(file).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const root = process.argv[2] || path.join(__dirname, "..", "build", "web");
  const wanted = Number(process.argv[3] || 8080);
  if (!fs.existsSync(path.join(root, "index.html"))) {
    console.error(`web-serve: no game in ${root}; run make web first`);
    process.exit(1);
  }
  serve(root, wanted).catch(() => serve(root, 0)).then((server) => {
    console.log(`Quillabee is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
  });
}
