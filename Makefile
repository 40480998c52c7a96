# The two commands of the README: `make run` and `make test`. Both install what
MAKEFLAGS += --no-print-directory
# the machine lacks, configure and build first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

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
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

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
