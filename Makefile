# Thin wrappers over the CMake presets. Every target installs what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=
# UNITY=ON compiles the libraries in batches of 16 sources: a cold build takes about a third less CPU, but an
# edit then rebuilds its whole batch, so it suits CI (.ci/run) more than day-to-day work.
UNITY ?= OFF
UNITY_FLAGS = -DCMAKE_UNITY_BUILD=$(UNITY) -DCMAKE_UNITY_BUILD_BATCH_SIZE=16

.PHONY: deps build run install test bench debug fuzz fuzz-build clean soak

deps:
	@./scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/tierfall $(ARGS)

# The release build into PREFIX (bin/tierfall, share/tierfall/ and the desktop files); DESTDIR stages it elsewhere.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)" --component game

debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

test: deps
	cmake --preset test $(UNITY_FLAGS) >/dev/null
	cmake --build --preset test -j $(JOBS)
	@# The rendering tests need a display: without one, run the suite under a virtual X server.
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	  xvfb-run -a -s '-screen 0 1080x1920x24' ctest --preset test -j $(JOBS); \
	else \
	  ctest --preset test -j $(JOBS); \
	fi
	@# Every parser of outside input replays its corpus and is fuzzed briefly (clang + libFuzzer). The targets
	@# run side by side, one a core, each for the whole FUZZ_CI_SECONDS.
	$(MAKE) --no-print-directory fuzz-build
	ls build/fuzz/fuzz | grep 'Fuzz$$' | xargs -P $(JOBS) -n 1 ./scripts/run-fuzz --replay --seconds $(FUZZ_CI_SECONDS)

# The fuzz targets alone; `make fuzz` fuzzes each for FUZZ_SECONDS (new corpus entries stay out of the tree).
FUZZ_SECONDS ?= 60
FUZZ_CI_SECONDS ?= 3

fuzz-build: deps
	cmake --preset fuzz $(UNITY_FLAGS) >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	./scripts/run-fuzz --replay --seconds $(FUZZ_SECONDS)

# The long runs: 20000 autoplay shots and 30 kills of the test build. SOAK_BUILD moves the build elsewhere.
SOAK_BUILD ?= build/test
soak: deps
	cmake --preset test -B $(SOAK_BUILD) >/dev/null
	cmake --build $(SOAK_BUILD) -j $(JOBS)
	TIERFALL_SOAK_SHOTS=20000 TIERFALL_KILL_ROUNDS=30 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:intercept_tls_get_addr=0 \
	  $(SOAK_BUILD)/tierfall_tests --gtest_filter='KillTest.*:Soak.*'

bench: build
	@./scripts/run-benches

clean:
	rm -rf build
