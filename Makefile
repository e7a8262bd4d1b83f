# SPDX-License-Identifier: MIT
# Two commands set up, build and use chazhaolan on a fresh Debian machine:
#   make run    installs what is missing, builds, starts the tool
#   make test   installs what is missing, builds, runs every test
BUILD_DIR ?= build
ASAN_DIR ?= build-asan

.PHONY: run test test-windows deps build build-asan package fuzz bench clean

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)

# The generator, the command line and their tests again, under AddressSanitizer
# and UndefinedBehaviorSanitizer.
build-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCHAZHAOLAN_SANITIZE=ON \
	  -DCHAZHAOLAN_BUILD_UI=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR)

run: build
	scripts/run $(BUILD_DIR)

# The tests build with warnings as errors: a warning in our code fails them.
test: CMAKE_FLAGS += -DCHAZHAOLAN_WERROR=ON
test: build build-asan
	ctest --test-dir $(ASAN_DIR) --output-on-failure
	ctest --test-dir $(BUILD_DIR) --output-on-failure

# The Debian package, built by CPack into $(BUILD_DIR).
package: build
	cmake --build $(BUILD_DIR) --target package

# The generator, chazhaolan-gen and their tests cross-built for Windows and
# run under wine, and chazhaolan-gen.exe compared byte for byte with the Linux
# program (scripts/test-windows).
test-windows: deps
	scripts/test-windows

# Runs each fuzz target for FUZZ_SECONDS (60 by default).
fuzz: deps
	scripts/fuzz

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) build-windows
