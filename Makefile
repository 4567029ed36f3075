# The two commands: `make run` and `make test`. The others are steps that CI and benchmarks use.
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: run test setup build bench test-asan fuzz

run: build
	bash tools/run.sh $(BUILD)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

setup:
	bash tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
# Fontconfig keeps the configuration it parses for the whole process: its leaks are not ours.
test-asan:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/text/lsan.supp \
	  $(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DZARN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# Each libFuzzer target for a short while (FUZZ_SECONDS each), built with clang.
fuzz: setup
	cmake -S . -B build-fuzz -G Ninja -DZARN_FUZZ=ON -DZARN_TESTS=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS)
	bash tools/run-fuzz.sh build-fuzz

bench: setup
	cmake -S . -B build-bench -G Ninja -DZARN_BENCH=ON -DZARN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	bash tools/run-bench.sh build-bench
