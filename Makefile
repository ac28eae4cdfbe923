# Entry points on a fresh Debian 12 machine: `make run`, `make test`, `make bench`,
# `make install` (PREFIX=/usr/local by default) and `make screenshots` (the README's pictures).
# Hardening: `make test-sanitize` (the whole suite with address, undefined-behaviour and leak
# checks, in build-asan; `make check-sanitizer-stage` proves that it fails on planted faults) and
# `make fuzz` (every fuzz target for FUZZ_SECONDS each, in build-fuzz; `make fuzz-smoke` only runs
# each over its seeds).
# Browser: `make web` builds the WebAssembly site into build-web/site, `make web-serve` serves it on
# 127.0.0.1 (WEB_PORT, 8080 by default), `make test-web` builds its own site (build-web-test) and runs
# the browser tests on it in headless Chromium.
BUILD ?= build
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
WEB_BUILD ?= build-web
WEB_TEST_BUILD ?= build-web-test
WEB_PORT ?= 8080
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# The tests' own leaks and undefined behaviour are fatal; cmake/lsan.supp lists system libraries only.
# intercept_tls_get_addr=0: the runtime's hook on dynamic TLS lookups (GCC 12's, and clang 14's alike)
# takes a TLS block that starts 16 bytes into a page for one with the header glibc dropped in 2.25,
# and reads the two words before it, part of the allocator's own chunk header, as the block's address
# and size; the leak checker's tracer then scans that range and dies of signal 11. Since glibc 2.25
# those blocks are plain heap blocks, reached through each thread's table of them, so the leak check
# still sees what they point to without the hook. The monkey plays 20,000 events here.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:intercept_tls_get_addr=0 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  MOONFABLE_MONKEY_EVENTS=20000

.PHONY: format deps configure build run test bench test-sanitize check-sanitizer-stage fuzz fuzz-build fuzz-smoke install screenshots clean \
  web web-serve test-web

deps:
	@scripts/setup-deps

# Formats every tracked C/C++ file in place; .ci/run fails when one differs (scripts/check-format).
format: deps
	@git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' '*.mm' | xargs -0 clang-format -i --style=file

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-game $(BUILD)

# Each test's environment (headless drawing, no sound card, a small llvmpipe pool) is the one
# tests/environment names; every test executable sets it for itself.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/run-bench $(BUILD)

# The tests under the sanitizers, each once; scripts/run-sanitized-tests fails on any report of any
# process, and runs a failed test again only when all that went wrong was the leak tracer crashing.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DMOONFABLE_SANITIZE=ON -DMOONFABLE_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@$(SANITIZE_ENV) scripts/run-sanitized-tests $(SANITIZE_BUILD) $(JOBS)

# Proves the stage above fails on a fault: planted use-after-frees (tests/stagecheck) must fail it in
# every one of 10 runs, and pass it when not planted.
check-sanitizer-stage: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DMOONFABLE_SANITIZE=ON -DMOONFABLE_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) --target planted_fault_tests -j $(JOBS)
	@$(SANITIZE_ENV) scripts/check-sanitizer-stage $(SANITIZE_BUILD) 10

# The seeds come from a normal build's generated content, so that build comes first. The picture
# decoders are built instrumented, once per machine (scripts/setup-fuzz-deps).
fuzz-build: build
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DMOONFABLE_FUZZ=ON -DMOONFABLE_FUZZ_ASSETS=$(abspath $(BUILD))/assets \
	  -DMOONFABLE_FUZZ_DECODERS=$$(scripts/setup-fuzz-deps | tail -1) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)

fuzz: fuzz-build
	@tests/fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	@tests/fuzz/run-fuzzers $(FUZZ_BUILD) seeds

install: build
	@cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

screenshots: build
	@scripts/refresh-screenshots $(BUILD)

web:
	@BUILD=$(BUILD) BUILD_WEB=$(WEB_BUILD) JOBS=$(JOBS) CMAKE_FLAGS="$(CMAKE_FLAGS)" scripts/build-web

web-serve: web
	@node tests/web/site-server.js $(WEB_BUILD)/site $(WEB_PORT)

# The browser tests play a site of their own, built like `make web` but with a newsletter account
# that only their loopback server answers, so the sign-up and its keyboard are there to play. A real
# key never goes into a page (see cmake/BuildSettings.cmake); this made-up one may.
WEB_TEST_SETTINGS = -DMOONFABLE_NEWSLETTER_KEY=browsertest-us1 -DMOONFABLE_NEWSLETTER_LIST_ID=browsertest \
  -DMOONFABLE_NEWSLETTER_DOMAIN=newsletter.pelloryapp.example -DMOONFABLE_WEB_KEY_IN_PAGE=ON

test-web:
	@BUILD=$(BUILD) BUILD_WEB=$(WEB_TEST_BUILD) JOBS=$(JOBS) CMAKE_FLAGS="$(CMAKE_FLAGS)" \
	  WEB_CMAKE_FLAGS="$(WEB_TEST_SETTINGS)" scripts/build-web
	@tests/web/run $(WEB_TEST_BUILD)/site

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(WEB_TEST_BUILD)
