# Thin wrappers over the CMake presets. Every target installs what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps build run test bench debug fuzz fuzz-build clean

deps:
	@./scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/tierfall $(ARGS)

debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

test: deps
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS)
	@# The rendering tests need a display: without one, run the suite under a virtual X server.
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	  xvfb-run -a -s '-screen 0 1080x1920x24' ctest --preset test -j $(JOBS); \
	else \
	  ctest --preset test -j $(JOBS); \
	fi
	@# Every parser of outside input replays its corpus and is fuzzed briefly (clang + libFuzzer).
	$(MAKE) --no-print-directory fuzz-build
	./scripts/run-fuzz --replay --seconds $(FUZZ_CI_SECONDS)

# The fuzz targets alone; `make fuzz` fuzzes each for FUZZ_SECONDS (new corpus entries stay out of the tree).
FUZZ_SECONDS ?= 60
FUZZ_CI_SECONDS ?= 3

fuzz-build: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	./scripts/run-fuzz --replay --seconds $(FUZZ_SECONDS)

bench: build
	@./scripts/run-benches

clean:
	rm -rf build
