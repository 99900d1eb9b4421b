# The two commands of the README. Both do their own set-up on a fresh Debian 12 machine.
.PHONY: run test web web-run test-web

# Only the game and what it links: tests and benchmarks are built by `make test`.
run:
	tools/install-deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target quillabee
	./build/release/app/quillabee

# Short output: progress and failures (tools/test-suite).
test:
	tools/install-deps
	tools/test-suite release
	tools/test-suite asan

# The game for browsers in build/web/ (static files for any web server; see README, "In a browser").
web:
	tools/install-deps web
	tools/web-build

# Serves build/web/ on 127.0.0.1 and prints the address.
web-run: web
	node tools/web-serve.js build/web

# The web build in headless Chromium at a phone's size with touch (tests/web/browser.test.js).
test-web: web
	node tests/web/browser.test.js build/web
