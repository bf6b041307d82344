# Thin wrapper over the CMake presets in CMakePresets.json, which hold every build flag.
# `make run` builds and starts the program, `make test` builds and runs every test; both install
# missing Debian packages first.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
FUZZ_SECONDS ?= 30
EXTENDED_FUZZ_SECONDS ?= 15

.PHONY: deps build run test test-main test-sanitize test-x86-64-v3 test-fuzz test-differential test-cross cross-transcript bench \
        screenshot package package-windows web test-web bench-web screenshot-web clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset dev
	cmake --build --preset dev

run: build
	./build/app/korvalin

# Sanitizers, the second instruction set and fuzzing first, so the last lines are the summary of
# the whole suite.
test: build test-sanitize test-x86-64-v3 test-fuzz test-main

# The tests on a real X server (label xvfb) up to three times each: a fault that shows only now
# and then gets three chances to show here rather than on a newcomer's first run.
test-main: build
	ctest --preset dev --label-exclude xvfb
	ctest --preset dev --label-regex xvfb --repeat until-fail:3

# The core, the console tool and their tests once more under AddressSanitizer and UBSan.
test-sanitize: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# The same tests built for x86-64-v3, where the compiler may use FMA and AVX2: the digits must not
# change. Skipped (with a line saying so) on a processor without that level.
test-x86-64-v3: deps
	@if /lib64/ld-linux-x86-64.so.2 --help 2>/dev/null | grep -q 'x86-64-v3 (supported'; then \
	  cmake --preset x86-64-v3 && cmake --build --preset x86-64-v3 && ctest --preset x86-64-v3; \
	else \
	  echo "test-x86-64-v3: skipped, this processor does not run x86-64-v3 code"; \
	fi

# Bounded libFuzzer runs over the checked-in corpora; new inputs go to scratch directories.
# extended_fuzz (the portable extended type against the x87) exists only where long double is x87.
test-fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	rm -rf build-fuzz/new-corpus && mkdir -p build-fuzz/new-corpus
	./build-fuzz/fuzz/number_text_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  build-fuzz/new-corpus fuzz/corpus 2>&1 | tail -n 15
	if [ -x build-fuzz/fuzz/extended_fuzz ]; then \
	  rm -rf build-fuzz/new-extended-corpus && mkdir -p build-fuzz/new-extended-corpus && \
	  ./build-fuzz/fuzz/extended_fuzz -max_total_time=$(EXTENDED_FUZZ_SECONDS) -print_final_stats=1 \
	    build-fuzz/new-extended-corpus fuzz/extended_corpus 2>&1 | tail -n 15; \
	fi

# The portable extended type against the x87 on ten million random operand pairs (about half a
# minute; make test runs half a million of them).
test-differential: build
	KORVALIN_DIFFERENTIAL_COUNT=10000000 ./build/tests/core/core_tests --gtest_filter='DifferentialTest.*'

# Core, console tool and their tests built for arm64 Linux (run under qemu) and 64-bit Windows
# (run under wine, with the window korvalin.exe driven on a private X display, its error box read
# back at three scales, and the installer's silent and interactive install and removal). Among the
# tests, cross_transcript sends the console-tool calls of tests/cross/calls.txt through the
# cross-built tool: it must write tests/cross/transcript.txt byte for byte, as the tool of this
# machine does. The window's digits are compared with the console tool of this machine, built
# first, and the window against form/ with form_script.
test-cross:
	@bash scripts/install-deps.sh --cross
	cmake --preset dev
	cmake --build --preset dev --target korvalin-calc form_script
	cmake --preset windows
	cmake --build --preset windows
	ctest --preset windows
	cmake --preset arm64
	cmake --build --preset arm64
	ctest --preset arm64

# After a change of the console tool's output on purpose: tests/cross/transcript.txt written anew
# by the tool of this machine. Review it with git diff and commit it with the change.
cross-transcript: deps
	cmake --preset dev
	cmake --build --preset dev --target korvalin-calc
	tests/cross/run_calls.sh tests/cross/calls.txt tests/cross/transcript.txt build/cli/korvalin-calc

bench: build
	./build/bench/core_bench --benchmark_min_time=0.5
	bench/startup.sh build/bench/startup_bench 25
	bench/batch.sh build/cli/korvalin-calc

screenshot: build
	CALCULATE=1 scripts/screenshot.sh build/app/korvalin docs/screenshot.png 1

# The page: core and form compiled to WebAssembly with Debian's emscripten. Two outputs:
# build-web/web/site/ for any static web server, build-web/korvalin.html to open from disk.
web:
	@bash scripts/install-deps.sh --web
	cmake --preset web
	cmake --build --preset web

# The page in Debian's Chromium (playwright-core from the lock file drives /usr/bin/chromium), its
# conformance to the form, and its digits under node against the console tool of this machine: the
# node tests that tests/web/CMakeLists.txt registers with the label web.
test-web: web
	@bash scripts/install-deps.sh
	cmake --preset dev
	cmake --build --preset dev --target korvalin-calc form_script
	cd tests/web && npm ci --no-audit --no-fund --ignore-scripts
	tests/web/cross-table.sh >build-web/cross-table.txt
	ctest --preset web -L web

bench-web: web
	cd tests/web && npm ci --no-audit --no-fund --ignore-scripts
	node bench/web_load.mjs 15

screenshot-web: web
	cd tests/web && npm ci --no-audit --no-fund --ignore-scripts
	node tests/web/screenshot.mjs docs/screenshot-web.png

# The Windows installer build/korvalin-setup.exe (NSIS): korvalin.exe, korvalin-calc.exe, a
# Start-menu entry and an uninstaller.
package-windows:
	@bash scripts/install-deps.sh --cross
	cmake --preset windows
	cmake --build --preset windows --target windows-installer
	mkdir -p build && cp build-windows/korvalin-setup.exe build/

# A Debian package, installable with: apt-get install ./build/korvalin_*.deb
# Installs and builds only what the package holds: no test, benchmark or fuzzing tools.
package:
	@bash scripts/install-deps.sh --package
	cmake --preset package
	cmake --build --preset package
	cd build-package && cpack -G DEB
	mkdir -p build && cp build-package/korvalin_*.deb build/

clean:
	rm -rf build build-sanitize build-x86-64-v3 build-fuzz build-package build-arm64 build-windows build-web
