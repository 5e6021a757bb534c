# The everyday commands. Each one does its own set-up on a fresh Debian 12
# machine: missing packages, CMake configure, build.

PRESET ?= dev
JOBS   ?= $(shell nproc)
# Warnings are errors where CI builds.
WERROR := $(if $(CI),ON,OFF)

.PHONY: all setup configure build web windows test test-cold run bench soak fuzz fuzz-long package screenshot clean

all: build

setup:
	@./scripts/setup-debian.sh
	@./scripts/setup-npm.sh

configure: setup
	@cmake --preset $(PRESET) -DKULLERFELD_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The page (build/web/kullerfeld.html) and the replay tool for Node.js
# (build/web/kullerfeld-replay.js), compiled to WebAssembly with emscripten.
# Emscripten finds its acorn through NODE_PATH when Node.js is not Debian's.
web: setup
	@NODE_PATH=/usr/share/nodejs cmake --preset web -DKULLERFELD_WERROR=$(WERROR) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

# The Windows programs, cross-compiled with mingw-w64, into build/windows/:
# kullerfeld.exe, kullerfeld-replay.exe, their tests (run under Wine by
# make test), kullerfeld-windows-x64.zip and the per-user kullerfeld.msi.
windows: setup
	@cmake --preset windows -DKULLERFELD_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset windows -j $(JOBS)

# Every test on the optimised build, the WebAssembly build and the Windows
# build (under Wine), then again with the address and undefined-behaviour
# sanitizers.
test: build web windows
	@ctest --preset $(PRESET) -j $(JOBS)
	@cmake --preset asan -DKULLERFELD_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# make test as a fresh machine runs it: every cache and setting the tests'
# programs keep for the user (shaders, browsers, GStreamer, fontconfig)
# empty at the start; LOAD=1 puts as many busy processes beside it as there
# are cores.
test-cold:
	@./scripts/cold-caches.sh $(if $(LOAD),--load) $(MAKE) --no-print-directory test

run: build
	@./scripts/run.sh

bench: build web windows
	@./bench/run.sh

FUZZ_SECONDS ?= 60

# libFuzzer targets (clang, with sanitizers) for FUZZ_SECONDS each.
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@./scripts/fuzz.sh $(FUZZ_SECONDS)

# The long forms: many more property cases, and each fuzz target for an hour.
fuzz-long: build
	@RC_PARAMS="max_success=100000" ./build/kullerfeld-property-tests
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=3600

# A .deb of the program (section games) in build/.
package: build
	@cd build && cpack -G DEB

# The window under Xvfb at scale factors 1 and 2, into docs/.
screenshot: build web
	@./scripts/screenshot.sh

soak: build
	@./build/kullerfeld-soak 1000000000

clean:
	rm -rf build build-asan build-fuzz tests/web/node_modules src/web/node_modules
