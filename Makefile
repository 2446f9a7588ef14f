# The two set-up commands for a new machine are `make run` and `make test`; both install
# what is missing first.

BUILD      ?= build
GENERATOR  ?= Ninja
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
BENCH_BUILD ?= build-bench
SAMPLE     ?= samples/small-coaster.td4

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@sh tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G $(GENERATOR) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The main job on the first sample.
run: build
	@$(BUILD)/cli/korvane-list $(SAMPLE)

# A Release build of its own with the benchmarks only; each prints its ratio to its reference.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release \
		-DKORVANE_BENCH=ON -DKORVANE_GUI=OFF -DKORVANE_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@cmake --build $(BENCH_BUILD) --target run-benchmarks

clean:
	rm -rf $(BUILD) build-*
