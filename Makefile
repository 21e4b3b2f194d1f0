# The two commands of the README. Each does all the set-up on a fresh Debian 12 machine.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: play test deps build asan-test clean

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

clean:
	rm -rf build
