# The two commands a newcomer needs: `make run` and `make test`.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run run2 test bench clean

all: build

deps:
	@tools/ensure-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd docs && ../$(BUILD)/bin/zavo1

run2: build
	cd docs && ../$(BUILD)/bin/zavo2

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Speed and memory on generated help files up to 700 MB (made once into $(BUILD)/bench-data and
# reused); prints a table. Not part of `test`.
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zavo_bench zavo_bench_gen zavo2
	@$(BUILD)/bin/zavo_bench --data $(BUILD)/bench-data --zavo2 $(BUILD)/bin/zavo2

clean:
	rm -rf $(BUILD)
