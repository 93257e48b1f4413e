# make run   — installs what is missing, builds into build/ and opens the window
# make test  — the same installation and build, then every test through ctest
# make bench — the benchmarks, built in release mode into build-release/, on one core
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DCAMSIM_WERROR=ON
endif

.PHONY: deps build run test clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/camsim

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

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
