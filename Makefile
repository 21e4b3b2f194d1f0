# The two commands of the README. Each does all the set-up on a fresh Debian 12 machine.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: play test deps build asan-test fuzz format lint clean

play: build
	scripts/play $(BUILD)/src/app/paradrop

test: build
	ctest --preset $(PRESET) -j $(JOBS)

deps:
	scripts/install-deps

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

asan-test:
	$(MAKE) test PRESET=asan

# Builds the libFuzzer targets (clang, AddressSanitizer and UBSan) and runs each for FUZZ_SECONDS.
FUZZ_SECONDS ?= 30
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run $(FUZZ_SECONDS)

# Formats the lines that differ from FORMAT_BASE (default main), committed or not, with .clang-format; the
# rest of each file and the rest of the tree are left as they are. New files need `git add -N` first.
# Needs the Debian package clang-format-14.
FORMAT_BASE ?= main
format:
	git diff -U0 --no-color $(FORMAT_BASE) -- '*.cpp' '*.h' | clang-format-diff-14 -p1 -i -binary clang-format-14

# clang-tidy with the checks in .clang-tidy over every file of the $(PRESET) compile database (src, tests,
# bench, tools); LINT_FILES narrows it, e.g. LINT_FILES=src/engine/core. Needs the Debian package clang-tidy-14.
# The database holds GCC's flags: clang is told to skip the GCC-only warnings and keep GCC's -Wconversion.
LINT_FILES ?= $(CURDIR)/(src|tests|bench|tools)/
LINT_ARGS := -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-sign-conversion
lint:
	cmake --preset $(PRESET) >/dev/null
	run-clang-tidy-14 -p $(BUILD) -quiet -j $(JOBS) $(LINT_ARGS) '$(LINT_FILES)' >$(BUILD)/lint.log 2>&1 \
	  || { grep -E 'warning:|error:' $(BUILD)/lint.log; echo "lint: findings above (whole log: $(BUILD)/lint.log)"; exit 1; }
	@echo "lint: clean"

clean:
	rm -rf build
