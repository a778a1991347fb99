# townspot: `make run` plays, `make test` checks everything.
# In CI (CI=true) warnings are errors and the build lands in build/ci.
PRESET ?= $(if $(CI),ci,dev)
BUILD_DIR = build/$(PRESET)
ARGS ?=

.PHONY: run test test-asan bench deps configure build clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	./$(BUILD_DIR)/src/townspot $(ARGS)

test: build
	ctest --preset $(PRESET)

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -LE system-slow

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench
	@bash bench/run.sh build/bench

clean:
	rm -rf build
