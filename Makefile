# SPDX-License-Identifier: MIT
# Two commands set up, build and use chazhaolan on a fresh Debian machine:
#   make run    installs what running needs, builds the two programs, starts the tool
#   make test   installs what the tests need, builds everything, runs every test
# Each target installs only the packages of its own purpose (scripts/install-deps).
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
# The folders of scripts/test-windows and scripts/fuzz; scripts/bench and
# scripts/gui-bench build in build-bench and build-gui-bench.
WINDOWS_BUILD_DIR ?= build-windows
FUZZ_DIR ?= build-fuzz
export WINDOWS_BUILD_DIR FUZZ_DIR
# How many tests ctest runs at once: one a processor. Tests that need the
# machine to themselves say so (RUN_SERIAL), and ctest runs them alone.
TEST_JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# make run, make test and make check share one build folder, configured
# alike, so that none rebuilds what another built: warnings stay warnings in
# the compiler, and the launcher scripts/keep-diagnostics keeps each object's
# diagnostics beside it. make test and make check then fail on any warning
# kept for an object of ours (scripts/check-warnings), whichever build
# compiled it; make run shows warnings and goes on, so a newer compiler's new
# warnings do not keep the tool from building. CHAZHAOLAN_TESTS_REQUIRED only
# decides whether a missing test package stops the configure; it changes no
# compiler flag.
CONFIGURE = cmake -S . -B $(BUILD_DIR) -G Ninja -DCHAZHAOLAN_WERROR=OFF \
  -DCMAKE_CXX_COMPILER_LAUNCHER=$(CURDIR)/scripts/keep-diagnostics $(CMAKE_FLAGS)

.PHONY: run test check test-windows package fuzz bench web test-web bench-web dist clean

# The window and chazhaolan-gen, nothing else.
run:
	scripts/install-deps run
	$(CONFIGURE) -DCHAZHAOLAN_TESTS_REQUIRED=OFF
	cmake --build $(BUILD_DIR) --target chazhaolan chazhaolan-gen
	scripts/run $(BUILD_DIR)

# Everything, then no warning in it, then every test: first the generator,
# the command line and their tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (a Debug build in $(ASAN_DIR), where warnings are
# errors), then the main build's tests but the long ones (label long:
# ctest --test-dir build -L long runs them).
test:
	scripts/install-deps test
	$(CONFIGURE) -DCHAZHAOLAN_TESTS_REQUIRED=ON
	cmake --build $(BUILD_DIR)
	scripts/check-warnings $(BUILD_DIR)
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCHAZHAOLAN_SANITIZE=ON \
	  -DCHAZHAOLAN_BUILD_UI=OFF -DCHAZHAOLAN_WERROR=ON -DCHAZHAOLAN_TESTS_REQUIRED=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(TEST_JOBS) -LE long
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(TEST_JOBS) -LE long

# The quick tests (label unit) after an incremental build of the main folder
# with no warning in it.
check:
	scripts/install-deps test
	$(CONFIGURE) -DCHAZHAOLAN_TESTS_REQUIRED=ON
	cmake --build $(BUILD_DIR)
	scripts/check-warnings $(BUILD_DIR)
	ctest --test-dir $(BUILD_DIR) -L unit --output-on-failure -j $(TEST_JOBS)

# The Debian package, built by CPack into $(BUILD_DIR).
package:
	scripts/install-deps package
	$(CONFIGURE) -DCHAZHAOLAN_TESTS_REQUIRED=OFF
	cmake --build $(BUILD_DIR) --target package

# The generator, chazhaolan-gen and their tests cross-built for Windows and
# run under wine, and chazhaolan-gen.exe compared byte for byte with the Linux
# program (scripts/test-windows).
test-windows:
	scripts/install-deps windows
	scripts/test-windows

# The browser edition: build-web/chazhaolan.html, the generator built with
# emscripten (scripts/build-web). A build of its own, in build-web.
web:
	scripts/install-deps web
	scripts/build-web

# The page's JavaScript against the oldest browsers it supports
# (web/test/floor.js: web/eslint.config.js over web/package.json's
# browserslist). The module against chazhaolan-gen, byte for byte (web/test/same_bytes.js):
# the chazhaolan-gen of $(BUILD_DIR) where make run or make test configured
# it (brought up to date, so nothing is compiled twice), else one built in
# build-web/gen without the window. Then the module's design core through
# the scenarios the native core's tests play (web/test/scenarios.js, the
# same results byte for byte), and through RANDOM_SCENARIOS random ones
# that chazhaolan-scenarios played over the native core with every promise
# checked (the same results byte for byte; scripts/random-scenarios plays
# 100,000). Then the page's own sample pictures in
# the pane's copy of a preview (web/test/sample_pictures.js), and the page in
# Debian's chromium, headless (web/test/browser.test.js). Last, one table of
# the page's behaviours in each engine, timed: Chromium, Firefox ESR and
# WebKitGTK (web/test/engines.test.js; their packages: install-deps web-test).
WEB_ENGINES = chromium firefox webkit
RANDOM_SCENARIOS = 2000
WEB_GEN_DIR = $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),$(BUILD_DIR),build-web/gen)
test-web: web web/node_modules/.package-lock.json
	[ "$(WEB_GEN_DIR)" = "$(BUILD_DIR)" ] || cmake -S . -B build-web/gen -G Ninja -DCHAZHAOLAN_BUILD_UI=OFF \
	  -DCHAZHAOLAN_WERROR=ON -DCHAZHAOLAN_MAN_PAGES=OFF -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	node web/test/floor.js
	cmake --build $(WEB_GEN_DIR) --target chazhaolan-gen chazhaolan-scenarios
	node web/test/same_bytes.js build-web/module/chazhaolan-checks.js $(WEB_GEN_DIR)/cli/chazhaolan-gen
	node web/test/scenarios.js build-web/module/chazhaolan-checks.js
	$(WEB_GEN_DIR)/tests/scenarios/chazhaolan-scenarios $(RANDOM_SCENARIOS) 1 --out build-web/random-scenarios
	node web/test/scenarios.js build-web/module/chazhaolan-checks.js --random build-web/random-scenarios
	node web/test/sample_pictures.js build-web/module/chazhaolan-checks.js
	CHAZHAOLAN_GEN=$(WEB_GEN_DIR)/cli/chazhaolan-gen node --test web/test/browser.test.js
	scripts/install-deps web-test
	failed=""; for engine in $(WEB_ENGINES); do \
	  start=$$(date +%s); \
	  CHAZHAOLAN_ENGINES=$$engine CHAZHAOLAN_GEN=$(WEB_GEN_DIR)/cli/chazhaolan-gen \
	    node --test web/test/engines.test.js || failed="$$failed $$engine"; \
	  echo "test-web: the page in $$engine took $$(($$(date +%s) - start)) s"; \
	done; \
	[ -z "$$failed" ] || { echo "test-web: failed in:$$failed" >&2; exit 1; }

# The browser tests' packages, as web/package-lock.json pins them:
# playwright-core, which drives Debian's chromium, puppeteer-core, which
# drives Debian's firefox-esr (neither downloads a browser), axe-core, which
# checks the page's structure in each engine, and the static check's eslint,
# eslint-plugin-compat and eslint-plugin-es-x.
web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	scripts/install-deps web
	cd web && npm ci --ignore-scripts --no-audit --no-fund

# The release in dist/ (scripts/dist): the page, the Debian package and the
# Windows chazhaolan-gen, each built as its own target builds it (the Windows
# program also tested under wine, as make test-windows does), then gathered
# with their SHA-256 sums. Only those four files of dist/ are written.
dist:
	scripts/install-deps dist
	$(CONFIGURE) -DCHAZHAOLAN_TESTS_REQUIRED=OFF
	cmake --build $(BUILD_DIR) --target package
	scripts/test-windows
	scripts/build-web
	scripts/dist $(BUILD_DIR)

# The page's speed beside the window's, measured in one run (scripts/web-bench).
bench-web: web web/node_modules/.package-lock.json
	scripts/install-deps gui-bench
	scripts/web-bench

# Runs each fuzz target for FUZZ_SECONDS (60 by default), all at once with
# FUZZ_PARALLEL=1.
fuzz:
	scripts/install-deps fuzz
	scripts/fuzz

# The generator benchmarks (scripts/bench). The window's benchmark needs a
# display server and minutes: run scripts/gui-bench by hand.
bench:
	scripts/install-deps bench
	scripts/bench

# Every build folder the Makefile and the scripts make.
clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(WINDOWS_BUILD_DIR) $(FUZZ_DIR) build-bench build-gui-bench build-web
