# The two commands of the README. Each does all the set-up on a fresh Debian 12 machine.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: play test deps build asan-test fuzz clean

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

clean:
	rm -rf build
