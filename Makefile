# Entry points on a fresh Debian 12 machine: `make run`, `make test`, `make bench`,
# `make install` (PREFIX=/usr/local by default) and `make screenshots` (the README's pictures).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run test bench fuzz install screenshots clean

deps:
	@scripts/setup-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-game $(BUILD)

# Each test process gets a small llvmpipe thread pool: with one pool per core in every process, a
# parallel run spends its time switching threads instead of drawing.
test: build
	@cd $(BUILD) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=$${LP_NUM_THREADS:-2} \
		ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/run-bench $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

screenshots: build
	@scripts/refresh-screenshots $(BUILD)

clean:
	rm -rf $(BUILD)
