# The two set-up commands for a new machine are `make run` and `make test`; both install
# what is missing first.

BUILD      ?= build
GENERATOR  ?= Ninja
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
BENCH_BUILD ?= build-bench
SAMPLE     ?= samples/small-coaster.td4
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_CXX   ?= clang++-14
FUZZ_SECONDS ?= 60
# Under AddressSanitizer every reallocation copies, so the two tests that grow the image to
# its 8 MiB cap one 1024-byte step at a time copy some 32 GB each: 80 s and 40 s there (a
# fifth of a second in the plain build). They are left to the plain build.
ASAN_EXCLUDE ?= ReaderTest\.(ImagePastTheCapFails|FailedGrowthChangesNothing)

.PHONY: all deps configure build test sanitize fuzz run bench clean

all: build

deps:
	@sh tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G $(GENERATOR) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Three phases; the first that fails ends the run with a non-zero status.
test: deps
	@echo "==> test [1/3]: build in $(BUILD) and run every test"
	@$(MAKE) --no-print-directory build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --output-log ctest.log
	@echo "==> test [2/3]: core, korvane-list and hostile-input tests under ASan and UBSan ($(ASAN_BUILD))"
	@$(MAKE) --no-print-directory sanitize
	@echo "==> test [3/3]: fuzz the open sequence and the listing for $(FUZZ_SECONDS) s ($(FUZZ_BUILD))"
	@$(MAKE) --no-print-directory fuzz
	@echo "==> test: all three phases passed"
	@awk '/tests failed out of/ { n += $$NF; f += $$(NF-5) } /\(Skipped\)$$/ { k++ } \
		END { printf "tests: %d passed, %d failed, %d skipped\n", n - f - k, f, k }' \
		$(BUILD)/ctest.log $(ASAN_BUILD)/ctest.log

# The tests without the desktop program, built with AddressSanitizer and UBSan.
sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -G $(GENERATOR) -DKORVANE_SANITIZE=ON -DKORVANE_GUI=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@echo "(not run under ASan, see ASAN_EXCLUDE in the Makefile: $(ASAN_EXCLUDE))"
	@cd $(ASAN_BUILD) && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) -E '$(ASAN_EXCLUDE)' --output-log ctest.log

# The libFuzzer target (clang, ASan, UBSan) for FUZZ_SECONDS on its seeds and grown corpus.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
		-DKORVANE_FUZZ=ON -DKORVANE_GUI=OFF -DKORVANE_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target korvane_fuzz korvane_fuzz_seeds
	@sh fuzz/run-fuzzer.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The main job on the first sample: the desktop program, or without a display its listing.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/app/korvane $(SAMPLE); \
	else echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): the listing of $(SAMPLE) by korvane-list instead."; \
	$(BUILD)/cli/korvane-list $(SAMPLE); fi

# A Release build of its own with the benchmarks only; each prints its ratio to its reference.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release \
		-DKORVANE_BENCH=ON -DKORVANE_GUI=ON -DKORVANE_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@cmake --build $(BENCH_BUILD) --target run-benchmarks

clean:
	rm -rf $(BUILD) build-*
