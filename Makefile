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
DEB_BUILD  ?= build-deb
WEB_BUILD  ?= build-web
WINDOWS_BUILD ?= build-windows

.PHONY: all deps configure build test sanitize fuzz run bench web windows windows-gui deb check-deb test-package clean

all: build

deps:
	@sh tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G $(GENERATOR) -DKORVANE_WEB_PAGE=$(abspath $(WEB_BUILD))/korvane.html \
		$(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Five phases; the first that fails ends the run with a non-zero status.
test: deps
	@echo "==> test [1/5]: build in $(BUILD) and the page in $(WEB_BUILD), run every test"
	@$(MAKE) --no-print-directory web
	@$(MAKE) --no-print-directory build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --output-log ctest.log
	@echo "==> test [2/5]: core, korvane-list and hostile-input tests under ASan and UBSan ($(ASAN_BUILD))"
	@$(MAKE) --no-print-directory sanitize
	@echo "==> test [3/5]: fuzz the open sequence and the listing for $(FUZZ_SECONDS) s ($(FUZZ_BUILD))"
	@$(MAKE) --no-print-directory fuzz
	@echo "==> test [4/5]: pack the Debian package from $(BUILD) and check it"
	@$(MAKE) --no-print-directory test-package
	@echo "==> test [5/5]: the Windows programs and their tests under Wine, the zips and the installer ($(WINDOWS_BUILD))"
	@$(MAKE) --no-print-directory windows
	@echo "==> test: all five phases passed"
	@awk '/tests failed out of/ { n += $$NF; f += $$(NF-5) } /\(Skipped\)$$/ { k++ } \
		END { printf "tests: %d passed, %d failed, %d skipped\n", n - f - k, f, k }' \
		$(BUILD)/ctest.log $(ASAN_BUILD)/ctest.log $(WINDOWS_BUILD)/ctest.log $(WINDOWS_BUILD)/desktop/ctest.log

# The tests without the desktop program, built with AddressSanitizer and UBSan.
sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -G $(GENERATOR) -DKORVANE_SANITIZE=ON -DKORVANE_GUI=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --output-log ctest.log

# The libFuzzer target (clang, ASan, UBSan) for FUZZ_SECONDS on its seeds and grown corpus.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
		-DKORVANE_FUZZ=ON -DKORVANE_GUI=OFF -DKORVANE_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target korvane_fuzz korvane_fuzz_seeds
	@sh fuzz/run-fuzzer.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The page, $(WEB_BUILD)/korvane.html, by Debian's Emscripten. Its system libraries come
# prebuilt and read-only with the package, so nothing is built or written outside
# $(WEB_BUILD) (its temporary files included); its JavaScript optimizer needs Debian's node
# modules.
WEB_ENV = NODE_PATH=/usr/share/nodejs TMPDIR=$(abspath $(WEB_BUILD))/tmp
web: deps
	@mkdir -p $(WEB_BUILD)/tmp
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release \
		-DKORVANE_GUI=OFF -DKORVANE_TESTS=OFF >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The Windows programs, cross-built with MinGW-w64 into $(WINDOWS_BUILD) and tested under
# Wine: korvane-list.exe and the core's tests, its outputs compared with the Linux lister's
# of $(BUILD), and korvane-list-VERSION-windows-x86_64.zip; then korvane.exe against Qt for
# Windows (built once into a cache outside the clone, tools/windows-qt.sh), its Qt tests,
# the portable korvane-VERSION-windows-x86_64.zip and the installer
# korvane-VERSION-windows-x86_64-setup.exe, tried in a new Wine prefix on an X server of its
# own (KORVANE_TEST_DISPLAY=N picks its display; the first free one otherwise).
windows: configure
	@cmake --build $(BUILD) -j $(JOBS) --target korvane-list korvane-make-samples
	@sh tools/windows.sh $(WINDOWS_BUILD) $(BUILD) $(JOBS)
	@sh tools/windows-desktop.sh $(WINDOWS_BUILD) $(BUILD) $(JOBS)

# docs/windows-desktop.png: korvane.exe of make windows under Wine on the X display
# WINDOWS_GUI_DISPLAY (an Xvfb started by hand, without a window manager, whose frames
# would hide the window from the grab).
WINDOWS_GUI_DISPLAY ?=
windows-gui: windows
	@test -n "$(WINDOWS_GUI_DISPLAY)" || { echo "windows-gui: name the display, WINDOWS_GUI_DISPLAY=:N"; exit 1; }
	@sh tools/windows-gui.sh $(WINDOWS_BUILD) $(BUILD) $(WINDOWS_GUI_DISPLAY)

# The main job on the first sample: the desktop program, or without a display its listing.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/app/korvane $(SAMPLE); \
	else echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): the listing of $(SAMPLE) by korvane-list instead."; \
	$(BUILD)/cli/korvane-list $(SAMPLE); fi

# A Release build of its own with the benchmarks only; each prints its ratio to its reference.
bench: deps
	@$(MAKE) --no-print-directory web
	@cmake -S . -B $(BENCH_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release \
		-DKORVANE_BENCH=ON -DKORVANE_GUI=ON -DKORVANE_TESTS=OFF \
		-DKORVANE_WEB_PAGE=$(abspath $(WEB_BUILD))/korvane.html >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@cmake --build $(BENCH_BUILD) --target run-benchmarks

# The Debian package korvane_VERSION_ARCH.deb, in a Release tree of its own without the tests,
# built with Debian's hardening flags.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb: deps
	@cmake -S . -B $(DEB_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=None -DKORVANE_TESTS=OFF \
		-DKORVANE_GUI=ON -DCMAKE_INSTALL_PREFIX=/usr \
		"-DCMAKE_CXX_FLAGS=$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
		"-DCMAKE_EXE_LINKER_FLAGS=$$($(DEB_FLAGS) LDFLAGS)" >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS)
	@$(call pack,$(DEB_BUILD))
	@ls $(DEB_BUILD)/korvane_*.deb

# The package's contents and the checks of desktop-file-validate, appstreamcli and lintian.
check-deb: deb
	@sh packaging/check-package.sh $(DEB_BUILD)/korvane_*.deb

# The same check on the package packed from the tree that `make build` made: the same files
# and CPack settings as `make deb`, without a Release build of its own (which costs three
# minutes on two cores); only the compiler's hardening flags differ.
test-package: build
	@$(call pack,$(BUILD))
	@sh packaging/check-package.sh $(BUILD)/korvane_*.deb

# Packs the tree $(1) with CPack's DEB generator; its output is shown only when it fails.
pack = rm -f $(1)/korvane_*.deb && cd $(1) && { cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }; }

clean:
	rm -rf $(BUILD) build-*
