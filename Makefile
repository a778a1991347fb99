# townspot: `make run` plays, `make test` checks everything.
# In CI (CI=true) warnings are errors and the build lands in build/ci.
PRESET ?= $(if $(CI),ci,dev)
BUILD_DIR = build/$(PRESET)
ARGS ?=

.PHONY: run test test-asan bench fuzz package deps configure build clean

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
	ASAN_OPTIONS=detect_leaks=1 ctest --preset asan --label-exclude consumer

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench
	@bash bench/run.sh build/bench

# libFuzzer targets of the text readers, 15 seconds each (see fuzz/run.sh).
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTOWNSPOT_FUZZ=ON -DTOWNSPOT_TESTS=OFF >/dev/null
	@cmake --build build/fuzz --target townspot_fuzz -j 4
	@bash fuzz/run.sh build/fuzz 15

# A Release .deb in the games layout (/usr/games, /usr/share/games/townspot), in build/package,
# compiled and linked with Debian's hardening flags; their -g debug information goes to the
# townspot-dbgsym package beside it. The last step checks what the packages hold (seconds).
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: deps
	@cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
		-DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
		-DTOWNSPOT_GAMES_LAYOUT=ON -DTOWNSPOT_FALLBACK_ASSETS_DIR=/usr/share/games/townspot/assets \
		-DTOWNSPOT_TESTS=OFF >/dev/null
	@cmake --build build/package -j 4
	@cd build/package && cpack -G DEB
	@bash tests/package/deb_contents.sh build/package

clean:
	rm -rf build
