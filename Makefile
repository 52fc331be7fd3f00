# The two commands a newcomer needs: `make run` and `make test`.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 40

.PHONY: all deps viewer-deps configure viewer-configure build run run2 test style sanitize fuzz bench clean

all: build

deps:
	@tools/ensure-deps.sh

viewer-deps:
	@tools/ensure-deps.sh --viewer

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

# make run needs only the programs' build packages; the tests are configured once GoogleTest is
# there (make test installs it).
viewer-configure: viewer-deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the programs that run: viewer 1 runs viewer 2 as its sibling.
run: viewer-configure
	@cmake --build $(BUILD) -j $(JOBS) --target zavo1 zavo2
	cd docs && ../$(BUILD)/bin/zavo1

run2: viewer-configure
	@cmake --build $(BUILD) -j $(JOBS) --target zavo2
	cd docs && ../$(BUILD)/bin/zavo2

# Every test of the normal build, the style check, then all of them again built with the
# sanitizers, then each fuzz target for FUZZ_SECONDS from its seed corpus. Every stage runs even
# after one fails; the last line counts them all together: "N passed, N failed".
TEST_LOGS = $(BUILD)/test-logs
test: build
	@mkdir -p $(TEST_LOGS)
	@rm -f $(TEST_LOGS)/*.log
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) 2>&1 | tee $(TEST_LOGS)/1-ctest.log; \
	 $(MAKE) --no-print-directory style 2>&1 | tee $(TEST_LOGS)/2-style.log; \
	 $(MAKE) --no-print-directory sanitize 2>&1 | tee $(TEST_LOGS)/3-ctest-sanitize.log; \
	 $(MAKE) --no-print-directory fuzz 2>&1 | tee $(TEST_LOGS)/4-fuzz.log; \
	 tools/test-summary.sh $(TEST_LOGS)

# clang-format differences and clang-tidy findings (the checks in .clang-tidy) fail.
style: configure
	@JOBS=$(JOBS) tools/check-style.sh $(BUILD)

# The whole build with AddressSanitizer and UndefinedBehaviorSanitizer; any report fails its test.
# Debug: unoptimised code builds in half the time, and the tests still run in well under a minute.
sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZAVO_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The libFuzzer targets, built with clang in $(FUZZ_BUILD); a finding fails (fuzz/run_fuzzers.sh).
fuzz: deps
	@fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

# Speed and memory on generated help files up to 700 MB (made once into $(BUILD)/bench-data and
# reused); prints a table. Not part of `test`.
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zavo_bench zavo_bench_gen zavo2 zavoexport
	@$(BUILD)/bin/zavo_bench --data $(BUILD)/bench-data --zavo2 $(BUILD)/bin/zavo2 --zavoexport $(BUILD)/bin/zavoexport

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
