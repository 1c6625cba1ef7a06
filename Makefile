# Thin wrappers over the CMake presets. Every target installs what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps build run test bench debug clean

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
	ctest --preset test -j $(JOBS)

bench: build
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
