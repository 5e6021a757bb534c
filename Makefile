# The everyday commands. Each one does its own set-up on a fresh Debian 12
# machine: missing packages, CMake configure, build.

PRESET ?= dev
JOBS   ?= $(shell nproc)
# Warnings are errors where CI builds.
WERROR := $(if $(CI),ON,OFF)

.PHONY: all setup configure build test run bench soak clean

all: build

setup:
	@./scripts/setup-debian.sh

configure: setup
	@cmake --preset $(PRESET) -DKULLERFELD_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

run: build
	@./scripts/run.sh

bench: build
	@./bench/run.sh

soak: build
	@./build/kullerfeld-soak 1000000000

clean:
	rm -rf build build-asan
