# Everyday commands. Every target installs what is missing and configures on its own.
BUILD ?= build
CONFIG ?= Desktop
CMAKE_FLAGS ?=
GAME_ARGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
ROUNDS ?= 300
SOAK_MINUTES ?= 30
# Where `make install` puts the game (CMake's default, /usr/local, when empty) and the staging
# root it writes under.
PREFIX ?=
DESTDIR ?=
# What a target asks of the build beyond the game itself: the tests, the benchmarks, the
# figure generator.
ASK ?=

.PHONY: all deps configure build run test test-asan bench clean format check-format web-deps web serve test-web bench-web fuzz fuzz-coverage test-reliability soak install uninstall package

all: build

deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DZERINDEL_CONFIG="$(CONFIG)" $(if $(PREFIX),-DCMAKE_INSTALL_PREFIX="$(PREFIX)") $(ASK) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

run: build
	$(BUILD)/zerindel $(GAME_ARGS)

test: ASK = -DBUILD_TESTING=ON -DZERINDEL_BENCH=ON -DZERINDEL_FIGUREGEN=ON
test: build
	cd $(BUILD) && ctest --output-on-failure -j 4

# Installs the game, its data, menu entry, icons, metadata, man pages and licence under PREFIX
# (staged under DESTDIR when given); `make uninstall` removes what the last install wrote.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

uninstall:
	@if [ ! -f $(BUILD)/install_manifest.txt ]; then echo "nothing installed from $(BUILD)"; exit 1; fi
	@n=0; while IFS= read -r f || [ -n "$$f" ]; do rm -f -- "$(DESTDIR)$$f" && n=$$((n + 1)); done < $(BUILD)/install_manifest.txt; \
	  echo "removed $$n files under $(if $(DESTDIR),$(DESTDIR),/)"

# A Debian package of the game in $(BUILD)/package/.
package: build
	@cd $(BUILD) && cpack -G DEB >/dev/null
	@ls $(BUILD)/package/*.deb

# Each fuzz harness for FUZZ_SECONDS, built with clang 14's libFuzzer, ASan and UBSan. Finds
# are kept in $(FUZZ_BUILD)/corpus; a crash leaves its input in $(FUZZ_BUILD)/findings.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DZERINDEL_FUZZ=ON \
	  -DBUILD_TESTING=OFF -DZERINDEL_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) --target fuzzers
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Each fuzz harness's coverage of the files it is there to test, over its seed corpus and what
# `make fuzz` found, from a clang build with source-based coverage.
COVERAGE_BUILD ?= build-cov
fuzz-coverage: deps
	@cmake -S . -B $(COVERAGE_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DZERINDEL_COVERAGE=ON \
	  -DBUILD_TESTING=OFF -DZERINDEL_BENCH=OFF >/dev/null
	@cmake --build $(COVERAGE_BUILD) --target fuzzers
	@fuzz/coverage.sh $(COVERAGE_BUILD) $(FUZZ_BUILD)

# The kill tests (of the launch count, and of play with the cloud slot) and the damaged-file
# test, ROUNDS rounds each.
test-reliability: build
	@python3 tests/reliability/kill_test.py $(BUILD) $(ROUNDS)
	@python3 tests/reliability/kill_play_test.py $(BUILD) $(ROUNDS)
	@python3 tests/reliability/damaged_files_test.py $(BUILD) $(ROUNDS)

# One headless game driven by seeded random input for SOAK_MINUTES; fails when its memory grows
# after the first minute or log.txt passes 1 MiB.
soak: build
	@python3 tests/reliability/soak_test.py $(BUILD) $(SOAK_MINUTES)

# The suite under the address and undefined-behaviour sanitizers, in a build folder of its own.
test-asan: export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
test-asan: export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1
test-asan:
	@$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_FLAGS="$(CMAKE_FLAGS) -DZERINDEL_SANITIZE=ON -DZERINDEL_BENCH=OFF"

bench: ASK = -DZERINDEL_BENCH=ON
bench: build
	cmake --build $(BUILD) --target run_bench

CLANG_FORMAT ?= clang-format-14

# The browser build (Emscripten), its page and its test in Debian's Chromium.
WEB_BUILD ?= build-web
WEB_CONFIG ?= Poki
WEB_PORT ?= 8000
# Where `make serve` listens: this machine only, or 0.0.0.0 for a phone on the same network.
HOST ?= 127.0.0.1
export NODE_PATH ?= /usr/share/nodejs

web-deps:
	@scripts/deps.sh --web

node_modules/playwright-core: package.json package-lock.json
	npm ci --no-audit --no-fund
	@touch $@

web: web-deps
	@emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DZERINDEL_CONFIG="$(WEB_CONFIG)" $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WEB_BUILD)

serve: web
	node tests/web/server.mjs $(WEB_BUILD) $(WEB_PORT) $(HOST)

# The self-hosted configuration beside it, for the browser test's offline and update checks.
WEB_SELF_BUILD ?= $(WEB_BUILD)-selfhosted
test-web: web node_modules/playwright-core
	@$(MAKE) --no-print-directory web WEB_BUILD=$(WEB_SELF_BUILD) WEB_CONFIG=Web
	node tests/web/play.mjs $(WEB_BUILD) $(WEB_SELF_BUILD)

# The browser's CPU per frame on the menu and on a still game screen; the first load on an
# emulated phone network (4 Mbit/s, 40 ms round trips) and a later one.
bench-web: web node_modules/playwright-core
	node bench/web/cpu.mjs $(WEB_BUILD)
	node bench/web/load.mjs $(WEB_BUILD)

format:
	$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the places, when a C++ file differs from what the formatter writes.
check-format: deps
	@$(CLANG_FORMAT) --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
