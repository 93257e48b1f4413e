#!/bin/sh
# The WebAssembly build's program frame in node: builds the font natively, then the frame
# benchmark with emscripten into build-wasm-bench/ (WASM_BENCH_BUILD), and runs it on one core
# (BENCH_CPU, 1). Installs emscripten and node with the browser's packages if they are missing.
set -e
cd "$(dirname "$0")/.."
build=${WASM_BENCH_BUILD:-build-wasm-bench}
cpu=${BENCH_CPU:-1}
jobs=${JOBS:-$(nproc)}
# Debian's emscripten finds its optimizer's acorn module only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
scripts/install-web-deps.sh build
cmake -S . -B "$build/native" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCAMSIM_BUILD_TESTS=OFF >/dev/null
cmake --build "$build/native" --target camsim_font >/dev/null
emcmake cmake -S . -B "$build/wasm" -DCMAKE_BUILD_TYPE=Release -DCAMSIM_BUILD_TESTS=OFF -DCAMSIM_BUILD_BENCH=ON \
    -DCAMSIM_GENERATED_FONT="$(pwd)/$build/native/generated/font_data.cpp" >/dev/null 2>&1
cmake --build "$build/wasm" -j "$jobs" --target camsim_wasm_bench >/dev/null
taskset -c "$cpu" node "$build/wasm/bench/camsim_wasm_bench.js"
