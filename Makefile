# The two commands of the README. Both do their own set-up on a fresh Debian 12 machine.
.PHONY: run test

run:
	tools/install-deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	./build/release/app/quillabee

test:
	tools/install-deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	ctest --preset release
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan
