# Thin wrappers over CMake; `make run` and `make test` set everything up first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# CI builds with WERROR=ON: any compiler warning fails the build.
WERROR ?= OFF

.PHONY: deps configure build run test bench asan test-asan clean check-generated

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCRETACLASH_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/src/app/cretaclash

# A test that hangs fails by its name after --timeout seconds (tests with a TIMEOUT of their own
# keep it), instead of the whole run waiting for the CI's limit.
TEST_TIMEOUT ?= 600

test: build
	ctest --test-dir $(BUILD) --output-on-failure --timeout $(TEST_TIMEOUT) -j$(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# Everything under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DCRETACLASH_SANITIZE=ON -DCRETACLASH_BUILD_BENCH=OFF"

clean:
	rm -rf $(BUILD) build-asan

# Every generated content file matches what its generator under scripts/ writes today.
check-generated: deps
	bash scripts/check_generated.sh

# libFuzzer targets (clang): each runs a fixed number of inputs from its seed corpus
# (docs/quality.md has the longer runs).
# The browser build's libraries: Debian's sources compiled with emscripten once into the
# per-user cache (scripts/web/deps_folder.sh), then checked by a small program run in node.
# (web-deps-tools installs the compiler and friends; it needs root or sudo.)
.PHONY: web-deps web-deps-tools
web-deps-tools:
	bash scripts/web/install-deps-web.sh

web-deps: web-deps-tools
	JOBS=$(JOBS) bash scripts/web/build_deps.sh
	bash scripts/web/check_deps.sh

# The game for the browser, in build-web/dist/ (scripts/web/README.md); the libraries come from
# the per-user cache, built there first when missing.
.PHONY: web
web: web-deps-tools
	JOBS=$(JOBS) bash scripts/web/build_deps.sh
	JOBS=$(JOBS) bash scripts/web/build_game.sh
	python3 scripts/web/finish_dist.py build-web/dist

# The browser build played in headless Chromium with real multi-touch (scripts/web/test/);
# it prints the download size and the time to the menu's first frame.
.PHONY: web-test
web-test: web
	bash scripts/web/test/run.sh

.PHONY: fuzz-smoke
fuzz-smoke: deps
	cmake --preset fuzz -DCRETACLASH_WERROR=$(WERROR)
	cmake --build build-fuzz --target fuzzers -j$(JOBS)
	ctest --test-dir build-fuzz/fuzz --output-on-failure --timeout $(TEST_TIMEOUT) -j$(JOBS)
