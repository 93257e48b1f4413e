# make run   — installs the build tools and libraries that are missing, builds camsim,
#              camsim-replay, camsim-classset and their Russian messages (not the tests) into
#              build/ and opens the window
# make test  — also installs what the tests need, builds everything, then every test
# make test-locale — build/'s tests and the package's once more in a Russian locale (LOCALE_TEST)
# make web   — the page for the browser in build-web/ (index.html, page.js and its modules as
#              CMake's page_files lists them, camsim.js, the .wasm files, the service worker, the
#              manifest and its icons): a folder for any static server
# make web-single — $(BUILD)/camsim-<version>.html: the whole page in one file, to open from a disk
# make serve-web — serves build-web/ on http://127.0.0.1:8000/ (WEB_PORT) for a local browser
# make soak-web  — SOAK_WEB_SECONDS (600) of random keys in chromium; the memory must hold
# make bench — the benchmarks, built in release mode into build-release/, on one core, then the
#              WebAssembly frame in node (make bench-wasm alone)
# make bench-window — the desktop window's CPU time under Xvfb at three sizes (scripts/window-cpu.sh)
# make bench-web — the page's CPU time in headless chromium, all its processes (scripts/web-cpu.sh),
#              then its frame's main-thread time and the panel's cost (tests/web/frame.bench.mjs)
BUILD      ?= build
# An optimised program for make run: the window's figures in README are of this build.
BUILD_TYPE ?= Release
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DCAMSIM_WERROR=ON
endif

.PHONY: deps run-deps build run test clean docs
.PHONY: web-deps web web-single serve-web test-web soak-web

deps:
	@scripts/install-deps.sh test

run-deps:
	@scripts/install-deps.sh run

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCAMSIM_BUILD_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The two programs and their message catalogues only: neither GoogleTest nor the tests' build are
# needed to run.
run: run-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCAMSIM_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target camsim camsim-replay camsim-classset camsim_messages
	$(BUILD)/camsim

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-web

clean:
	rm -rf $(BUILD)

# The pictures of README, made by camsim-replay (the labels by ImageMagick with DejaVu Sans).
docs: build
	@scripts/install-deps.sh fonts-dejavu-core
	$(BUILD)/camsim-replay --keys "x 1 60:space*7 70:+*10" --set M=3 --set N=1.5 --set AlphaP=1.5 \
	    --set BettaP=1 --frames 900 --png-aspect 4:3 --png docs/simulation.png
	scripts/label-screen.sh $(BUILD)/camsim-replay docs/screen-labelled.png
	$(BUILD)/camsim-replay --keys "x 1" --set M=3 --set N=1.5 --set AlphaP=1.5 --set BettaP=1 \
	    --frames 1500 --plot docs/exact-motion.png

BENCH_BUILD ?= build-release
BENCH_CPU   ?= 1
BENCH_ARGS  ?=
.PHONY: bench
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCAMSIM_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target camsim_bench
	taskset -c $(BENCH_CPU) $(BENCH_BUILD)/bench/camsim_bench $(BENCH_ARGS)
	JOBS=$(JOBS) BENCH_CPU=$(BENCH_CPU) scripts/wasm-bench.sh

# The WebAssembly build's program frame in node alone (build-wasm-bench/).
.PHONY: bench-wasm
bench-wasm:
	JOBS=$(JOBS) BENCH_CPU=$(BENCH_CPU) scripts/wasm-bench.sh

# The page's processor time in headless chromium, all its processes (scripts/web-cpu.sh), then
# its frame's time on the main thread and the panel's cost: figures printed, never failed.
.PHONY: bench-web
bench-web: web
	scripts/web-cpu.sh $(WEB)
	CAMSIM_WEB=$(abspath $(WEB)) node --test --test-reporter=spec tests/web/frame.bench.mjs

# The window under Xvfb, measured from the program that make run builds.
.PHONY: bench-window
bench-window: build
	scripts/window-cpu.sh $(BUILD)/camsim

# --- the browser ------------------------------------------------------------------------
WEB      ?= build-web
WEB_PORT ?= 8000
VERSION  := $(shell sed -n '/^project/s/.* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
SINGLE   ?= $(BUILD)/camsim-$(VERSION).html
# The icons without the time they were drawn, so that a build of the same sources is the same build.
ICON_SAME = -define png:exclude-chunks=date,time
# Debian's emscripten finds its optimizer's acorn module only through NODE_PATH.
WEB_ENV  = NODE_PATH=/usr/share/nodejs

# The page builds on the programs' packages, ImageMagick for its icons, emscripten and npm.
web-deps:
	@scripts/install-deps.sh install
	@scripts/install-web-deps.sh build

# The font source comes from the native font tool; then emscripten builds the page's program.
# The icon is the cam and rocker of camsim-replay's picture, cut square from the display's 4:3;
# it is drawn first, since the page's build version covers it.
web: web-deps
	cmake -S . -B $(WEB)/native -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCAMSIM_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(WEB)/native --target camsim_font
	cmake --build $(WEB)/native --target camsim-replay -j $(JOBS)
	$(WEB)/native/camsim-replay --keys "x 1" --set B=1.6 --frames 200 --png $(WEB)/native/icon-picture.png
	convert $(WEB)/native/icon-picture.png -resize '640x480!' -crop 200x200+395+60 +repage -resize 512x512 \
	    $(ICON_SAME) $(WEB)/icon.png
	convert $(WEB)/icon.png -resize 192x192 $(ICON_SAME) $(WEB)/icon-192.png
	$(WEB_ENV) emcmake cmake -S . -B $(WEB)/wasm -DCMAKE_BUILD_TYPE=Release -DCAMSIM_BUILD_TESTS=OFF \
	    -DCAMSIM_GENERATED_FONT=$(abspath $(WEB))/native/generated/font_data.cpp -DCAMSIM_WEB_DIR=$(abspath $(WEB)) \
	    -DCAMSIM_SINGLE_FILE=$(abspath $(SINGLE)) $(CMAKE_FLAGS)
	$(WEB_ENV) cmake --build $(WEB)/wasm -j $(JOBS)

# The one file for a page opened from a disk, from the build of make web.
web-single: web
	$(WEB_ENV) cmake --build $(WEB)/wasm --target camsim-web-single

serve-web: web
	node host/web/serve.mjs $(WEB) $(WEB_PORT)

# Debian's chromium driven by Playwright; the pictures are compared with camsim-replay's; the
# pixel, key, panel, one-file, offline and file tests again in chromium, firefox-esr and WebKitGTK
# (tests/web/engines.test.mjs), each engine's result on a line of its own. When an engine cannot
# start, the summary's last line says which tests were skipped and why.
test-web: build web-single
	@scripts/install-web-deps.sh test
	@CAMSIM_WEB=$(abspath $(WEB)) CAMSIM_REPLAY=$(abspath $(BUILD))/camsim-replay CAMSIM_SINGLE=$(abspath $(SINGLE)) \
	    node --test --test-reporter=spec --test-reporter-destination=stdout \
	    --test-reporter=./tests/web/skip-reporter.mjs --test-reporter-destination=stdout tests/web/

SOAK_WEB_SECONDS ?= 600
soak-web: web
	@scripts/install-web-deps.sh test
	CAMSIM_WEB=$(abspath $(WEB)) SOAK_WEB_SECONDS=$(SOAK_WEB_SECONDS) node tests/web/soak.mjs

# --- robustness: sanitizers, fuzzing, the soak, agreement between compilers ----------------
# make test also runs every test in a sanitizer build (build-asan/), each fuzz target for
# FUZZ_SECONDS from its committed corpus (build-fuzz/, clang), and compares camsim-replay's
# results from g++ and clang++ builds at -O0 and -O2 (build-gcc-O0/, build-clang-O0/, -O2/).
# make soak — SOAK_FRAMES (10 000 000) frames of random keys in the sanitizer build
# make fuzz — each fuzz target for FUZZ_LONG_SECONDS; what it finds stays in build-fuzz/fuzz/
ASAN_BUILD        ?= build-asan
FUZZ_BUILD        ?= build-fuzz
FUZZ_SECONDS      ?= 30
FUZZ_LONG_SECONDS ?= 600
SOAK_FRAMES       ?= 10000000
SANITIZER_ENV      = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
.PHONY: asan-build test-asan fuzz-build test-fuzz fuzz soak test-compilers test-trees

test: test-asan test-fuzz test-compilers

asan-build: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAMSIM_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: asan-build
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

fuzz-build: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAMSIM_SANITIZE=ON \
	    -DCAMSIM_FUZZ=ON -DCAMSIM_FUZZ_SECONDS=$(FUZZ_SECONDS) $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

test-fuzz: fuzz-build
	$(SANITIZER_ENV) ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure -j $(JOBS)

fuzz: FUZZ_SECONDS = $(FUZZ_LONG_SECONDS)
fuzz: test-fuzz

soak: asan-build
	CAMSIM_SOAK_FRAMES=$(SOAK_FRAMES) $(SANITIZER_ENV) ./$(ASAN_BUILD)/camsim_tests --gtest_filter='Soak.*'

# Only camsim-replay is built in each variant; the plain build gives g++ at -O3 (Release).
COMPILER_VARIANTS = gcc:g++:O0 clang:clang++:O0 clang:clang++:O2
COMPILER_TREES = $(foreach v,$(COMPILER_VARIANTS),build-$(word 1,$(subst :, ,$(v)))-$(word 3,$(subst :, ,$(v))))
test-compilers: build
	@set -e; for v in $(COMPILER_VARIANTS); do \
	    name=$${v%%:*}; rest=$${v#*:}; cxx=$${rest%%:*}; level=$${rest#*:}; dir=build-$$name-$$level; \
	    CXX=$$cxx cmake -S . -B $$dir -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-$$level -DCAMSIM_BUILD_TESTS=OFF $(CMAKE_FLAGS); \
	    cmake --build $$dir -j $(JOBS) --target camsim-replay; \
	done
	tests/compilers/same_results.sh $(BUILD)/compilers $(BUILD)/camsim-replay \
	    $(addsuffix /camsim-replay,$(COMPILER_TREES))

# The folders make test builds besides $(BUILD), for the test that holds README's table to them.
test-trees:
	@echo $(ASAN_BUILD) $(FUZZ_BUILD) $(COMPILER_TREES) $(WEB)

# A second, short run in a Russian locale (made here with localedef, so that the machine needs none
# installed): build/'s tests and the package's. make test itself passes in any locale, none set too.
LOCALE_TEST ?= ru_RU.UTF-8
.PHONY: test-locale
test-locale: build
	rm -rf $(BUILD)/locales
	mkdir -p $(BUILD)/locales
	localedef -i $(firstword $(subst ., ,$(LOCALE_TEST))) -f UTF-8 $(BUILD)/locales/$(LOCALE_TEST)
	LOCPATH=$(abspath $(BUILD))/locales LANG=$(LOCALE_TEST) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	LOCPATH=$(abspath $(BUILD))/locales LANG=$(LOCALE_TEST) $(MAKE) --no-print-directory test-package

# --- installing -----------------------------------------------------------------------------
# make install   — camsim, camsim-replay, their messages, the desktop entry, the icon and the
#                  manual pages under PREFIX (/usr/local), from the build of make run; DESTDIR,
#                  when given, is put in front of every path. The page in one file
#                  (share/camsim/camsim.html) comes along when it has been built, or with
#                  WITH_PAGE=1, which builds it first (emscripten and npm)
# make package   — the Debian package $(BUILD)/camsim_<version>_<arch>.deb, through CPack, of the
#                  same files (WITH_PAGE=1 as for make install)
# make web-dist  — $(BUILD)/camsim-web-<version>.tar.gz: the browser folder for any static server,
#                  and the page in one file, camsim-<version>.html, beside the folder
# make test-package — (part of make test) the package unpacked and its programs run, its
#                  desktop entry, manual pages and lintian checked, make install compared with it
# make test-web-dist — (part of make test) the browser archive's folder and files
# make test-install — (part of make test) make install from a build tree of its own with the page's
#                  tools failing when called: the programs installed, the page left out and said so
PREFIX       ?= /usr/local
PACKAGE_TEST ?= $(BUILD)/package-test
WITH_PAGE    ?=
.PHONY: install-deps deb-deps programs page-if-asked install package web-dist test-package test-web-dist test-install

install-deps:
	@scripts/install-deps.sh install

deb-deps:
	@scripts/install-deps.sh deb

# What make install lays out, built as make run builds it; a tree that make build made keeps its tests.
programs: install-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	    $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DCAMSIM_BUILD_TESTS=OFF) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target camsim camsim-replay camsim-classset camsim_messages camsim_packaging_files

# The one file only when asked for: its build needs emscripten and npm, the programs do not.
page-if-asked:
	@if [ -n "$(WITH_PAGE)" ]; then $(MAKE) --no-print-directory web-single; fi
	@[ -f $(SINGLE) ] || echo "the page in one file is not built, so it is left out: WITH_PAGE=1 builds" \
	    "it first (with emscripten and npm), e.g. make install WITH_PAGE=1"

install: programs page-if-asked
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: programs deb-deps page-if-asked
	cd $(BUILD) && cpack -G DEB

# The page's files only: native/ and wasm/ are the two builds behind them. The one file goes at
# the archive's top, beside the folder.
web-dist: web-single
	mkdir -p $(BUILD)
	tar -C $(WEB) --exclude=./native --exclude=./wasm --sort=name --owner=0 --group=0 --numeric-owner \
	    --transform='s,^\.,camsim-web-$(VERSION),' -cf $(BUILD)/camsim-web-$(VERSION).tar.part .
	tar -C $(dir $(SINGLE)) --owner=0 --group=0 --numeric-owner -rf $(BUILD)/camsim-web-$(VERSION).tar.part \
	    $(notdir $(SINGLE))
	gzip -9n < $(BUILD)/camsim-web-$(VERSION).tar.part > $(BUILD)/camsim-web-$(VERSION).tar.gz.part
	rm $(BUILD)/camsim-web-$(VERSION).tar.part
	mv $(BUILD)/camsim-web-$(VERSION).tar.gz.part $(BUILD)/camsim-web-$(VERSION).tar.gz
	@echo "web archive: $(BUILD)/camsim-web-$(VERSION).tar.gz"

# The package as make test checks it holds the page too.
test-package: WITH_PAGE = 1
test-package: package
	rm -rf $(PACKAGE_TEST)
	$(MAKE) --no-print-directory install PREFIX=/usr DESTDIR=$(abspath $(PACKAGE_TEST))/installed WITH_PAGE=1
	tests/package/package_test.sh $(BUILD)/camsim_$(VERSION)_$$(dpkg --print-architecture).deb \
	    $(PACKAGE_TEST)/installed $(PACKAGE_TEST)

test-web-dist: web-dist
	tests/package/web_dist_test.sh $(BUILD)/camsim-web-$(VERSION).tar.gz $(VERSION)

test-install: install-deps
	tests/package/install_test.sh $(abspath $(BUILD))/install-test $(JOBS)

test: test-package test-web-dist test-install

# --- Windows --------------------------------------------------------------------------------
# make windows — $(WINDOWS)/camsim-<version>-windows-x86_64.zip: camsim.exe and camsim-replay.exe
#                cross-built by Debian's mingw-w64 with every library linked in, the Russian
#                messages, the plot's font, both READMEs, the licences. The libraries are built
#                once from Debian's source packages into WINDOWS_CACHE (scripts/windows-deps.sh).
# make test-windows — the unit tests and camsim-replay's cases under wine, their outputs
#                compared with the Linux build's byte for byte, camsim.exe's window under Xvfb,
#                and the zip run from a folder with a Cyrillic name (tests/windows/run.sh)
WINDOWS       ?= build-windows
WINDOWS_CACHE ?= $(HOME)/.cache/camsim-windows
WINDOWS_ZIP    = $(WINDOWS)/camsim-$(VERSION)-windows-x86_64.zip
# The scenarios of both profiles whose outputs make test-windows compares with the Linux build's.
WINDOWS_SCENARIOS ?= 30
.PHONY: windows windows-build test-windows

windows-build: run-deps
	@scripts/install-deps.sh run g++-mingw-w64-x86-64-posix mingw-w64-tools fonts-dejavu-core zip imagemagick
	JOBS=$(JOBS) scripts/windows-deps.sh $(WINDOWS_CACHE) >/dev/null
	cmake -S . -B $(WINDOWS)/native -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCAMSIM_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(WINDOWS)/native --target camsim_font
	cmake --build $(WINDOWS)/native -j $(JOBS) --target camsim-replay
	packaging/make-icon.sh $(WINDOWS)/native/camsim-replay $(WINDOWS)/native/icon
	convert $(WINDOWS)/native/icon/camsim-256.png $(WINDOWS)/native/icon/camsim-48.png $(WINDOWS)/native/icon/camsim.ico
	cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/windows-toolchain.cmake) \
	    -DCAMSIM_WINDOWS_PREFIX=$(abspath $(WINDOWS_CACHE))/prefix -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	    -DCAMSIM_GENERATED_FONT=$(abspath $(WINDOWS))/native/generated/font_data.cpp \
	    -DCAMSIM_WINDOWS_ICON=$(abspath $(WINDOWS))/native/icon/camsim.ico $(CMAKE_FLAGS)
	cmake --build $(WINDOWS) -j $(JOBS) --target camsim camsim-replay camsim_messages camsim_windows_fonts

windows: windows-build
	scripts/windows-zip.sh $(WINDOWS) $(VERSION) $(abspath $(WINDOWS_CACHE))/prefix

test-windows: windows
	@scripts/install-deps.sh run wine64 xvfb xdotool imagemagick unzip procps
	cmake --build $(WINDOWS) -j $(JOBS) --target camsim_tests
	cmake --build $(WINDOWS)/native -j $(JOBS) --target camsim-replay camsim_messages
	tests/windows/run.sh $(WINDOWS) $(WINDOWS)/native/camsim-replay $(WINDOWS_ZIP) $(WINDOWS)/test $(WINDOWS_SCENARIOS)
