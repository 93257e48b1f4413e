# make run   — installs what is missing, builds into build/ and opens the window
# make test  — the same installation and build, then every test through ctest
# make web   — the program for the browser in build-web/ (index.html, page.js, camsim.js, .wasm)
# make serve-web — serves build-web/ on http://127.0.0.1:8000/ (WEB_PORT) for a local browser
# make bench — the benchmarks, built in release mode into build-release/, on one core
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DCAMSIM_WERROR=ON
endif

.PHONY: deps build run test clean
.PHONY: web-deps web serve-web test-web

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/camsim

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-web

clean:
	rm -rf $(BUILD)

BENCH_BUILD ?= build-release
BENCH_CPU   ?= 1
BENCH_ARGS  ?=
.PHONY: bench
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCAMSIM_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target camsim_bench
	taskset -c $(BENCH_CPU) ./$(BENCH_BUILD)/bench/camsim_bench $(BENCH_ARGS)

# --- the browser ------------------------------------------------------------------------
WEB      ?= build-web
WEB_PORT ?= 8000
# Debian's emscripten finds its optimizer's acorn module only through NODE_PATH.
WEB_ENV  = NODE_PATH=/usr/share/nodejs

web-deps: deps
	@scripts/install-web-deps.sh build

# The font source comes from the native font tool; then emscripten builds the page's program.
web: web-deps
	cmake -S . -B $(WEB)/native -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCAMSIM_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(WEB)/native --target fontgen
	cmake --build $(WEB)/native --target generated/font_data.o
	$(WEB_ENV) emcmake cmake -S . -B $(WEB)/wasm -DCMAKE_BUILD_TYPE=Release -DCAMSIM_BUILD_TESTS=OFF \
	    -DCAMSIM_GENERATED_FONT=$(abspath $(WEB))/native/generated/font_data.cpp -DCAMSIM_WEB_DIR=$(abspath $(WEB)) $(CMAKE_FLAGS)
	$(WEB_ENV) cmake --build $(WEB)/wasm -j $(JOBS)

serve-web: web
	node host/web/serve.mjs $(WEB) $(WEB_PORT)

# Debian's chromium driven by Playwright; the title and menu are compared with camsim-replay.
test-web: build web
	@scripts/install-web-deps.sh test
	CAMSIM_WEB=$(abspath $(WEB)) CAMSIM_REPLAY=$(abspath $(BUILD))/camsim-replay node --test tests/web/
