# Everyday commands. Every target installs what is missing and configures on its own.
BUILD ?= build
CONFIG ?= Desktop
CMAKE_FLAGS ?=
GAME_ARGS ?=

.PHONY: all deps configure build run test bench clean format

all: build

deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DZERINDEL_CONFIG="$(CONFIG)" $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

run: build
	$(BUILD)/zerindel $(GAME_ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j 4

bench: build
	cmake --build $(BUILD) --target run_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
