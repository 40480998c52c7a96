# The two commands of the README: `make run` and `make test`. Both install what
MAKEFLAGS += --no-print-directory
# the machine lacks, configure and build first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Seconds a single test may take before CTest fails it: the slowest takes
# about 5 s, and a hung one must not eat the CI's time.
TEST_TIMEOUT ?= 120

.PHONY: deps configure build run test bench screenshots clean

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	@./scripts/run.sh $(BUILD_DIR)/bin/quorin $(ARGS)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout $(TEST_TIMEOUT) -j$(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bin/bench_*; do echo "== $$b"; $$b; done

# Every designed screen as a PNG under docs/screens/, drawn by the journeys in
# tests/journeys/screenshots/ (run from here: their paths are the repository's).
screenshots: build
	@mkdir -p docs/screens $(BUILD_DIR)/screenshots
	@for journey in tests/journeys/screenshots/*.journey; do \
		name=$$(basename $$journey .journey); \
		echo "== $$journey"; \
		./tests/journeys/run-journey.sh $(BUILD_DIR)/bin/quorin $$journey $(BUILD_DIR)/screenshots/$$name \
			> /dev/null 2> $(BUILD_DIR)/screenshots/$$name.log \
			|| { tail -n 20 $(BUILD_DIR)/screenshots/$$name.log; exit 1; }; \
	done
	@ls docs/screens/*.png

clean:
	@rm -rf $(BUILD_DIR)

# The contact sheet of the demo catalogue's pictures, drawn by the service.
.PHONY: demo-pictures
demo-pictures: build
	@$(BUILD_DIR)/bin/quorin-service demo-pictures --out docs/demo-pictures.png

# What CI runs (.ci/run): the tests, the format of changed lines, and every
# file through clang's front end.
.PHONY: ci format-check format clang clang-syntax tsan
# The tests' own sources are left out of clang's pass there: GCC builds them
# with warnings as errors anyway, and on a 2-core machine their front-end
# pass alone takes about 4 of CI's minutes.
ci: test format-check
	@$(MAKE) clang-syntax SYNTAX_ARGS="--exclude tests"

# Lines changed since the commit in .ci/format-base must follow .clang-format;
# `make format` rewrites them.
format-check: deps
	@./scripts/check-format.sh

format: deps
	@./scripts/check-format.sh --fix

# Everything built with clang and libstdc++, warnings as errors.
CLANG_BUILD_DIR ?= build-clang
clang: deps
	@cmake -S . -B $(CLANG_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
	@cmake --build $(CLANG_BUILD_DIR) -j$(JOBS)

# Every translation unit through clang's front end with the clang build's
# flags, warnings as errors, without code generation or linking.
CLANG_SYNTAX_DIR ?= build-clang-syntax
clang-syntax: deps
	@cmake -S . -B $(CLANG_SYNTAX_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
	@./scripts/syntax-check.py $(CLANG_SYNTAX_DIR)/compile_commands.json -j$(JOBS) $(SYNTAX_ARGS)

# The suite under ThreadSanitizer, in its own build folder; CTEST_ARGS
# narrows it (CTEST_ARGS="-R DifferentAddress --repeat until-fail:20").
# The journeys are left out: they play the whole app against wall-clock
# waits, which a tenfold slowdown turns into time-outs, and the code they
# drive runs under the sanitizer in the app tests.
TSAN_BUILD_DIR ?= build-tsan
CTEST_ARGS ?= -E ^Journey[.]
tsan: deps
	@cmake -S . -B $(TSAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread > /dev/null
	@cmake --build $(TSAN_BUILD_DIR) -j$(JOBS)
	@TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/scripts/tsan.supp" ctest --test-dir $(TSAN_BUILD_DIR) \
	  --output-on-failure --timeout $$(( $(TEST_TIMEOUT) * 10 )) -j$(JOBS) $(CTEST_ARGS)
