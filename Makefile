# Thin wrapper over CMake. `make run` builds and starts the program, `make test` builds and runs
# every test; both install missing Debian packages first.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
JOBS ?= 2
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALIN_WERROR=ON
FUZZ_SECONDS ?= 30

.PHONY: deps build run test test-main test-sanitize test-fuzz bench screenshot package clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/korvalin

# Sanitizers and fuzzing first, so the last lines are the summary of the whole suite.
test: build test-sanitize test-fuzz test-main

test-main: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

# The core and its tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(BUILD)-sanitize $(CMAKE_FLAGS) -DKORVALIN_SANITIZE=ON -DKORVALIN_GUI=OFF -DKORVALIN_BENCHMARKS=OFF
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	ctest --test-dir $(BUILD)-sanitize -j $(JOBS) --output-on-failure

# A bounded libFuzzer run over the checked-in corpus; new inputs go to a scratch directory.
test-fuzz: deps
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz $(CMAKE_FLAGS) -DKORVALIN_FUZZ=ON -DKORVALIN_GUI=OFF -DKORVALIN_TESTS=OFF -DKORVALIN_BENCHMARKS=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target number_text_fuzz
	rm -rf $(BUILD)-fuzz/new-corpus && mkdir -p $(BUILD)-fuzz/new-corpus
	./$(BUILD)-fuzz/fuzz/number_text_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  $(BUILD)-fuzz/new-corpus fuzz/corpus 2>&1 | tail -n 15

bench: build
	./$(BUILD)/bench/core_bench --benchmark_min_time=0.5
	bench/startup.sh $(BUILD)/bench/startup_bench 25

screenshot: build
	CALCULATE=1 scripts/screenshot.sh $(BUILD)/app/korvalin docs/screenshot.png 1

# A Debian package in build/, installable with: apt-get install ./build/korvalin_*.deb
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz
