# The two commands of the README. Both do their own set-up on a fresh Debian 12 machine.
.PHONY: run test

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
