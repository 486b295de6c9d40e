# The two commands of the README: `make run` starts the game, `make test`
# runs every test. Both install what is missing and build first.
JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 3600
SOAK_SECONDS ?= 3600

.PHONY: run test setup build build-asan build-clang fuzz soak bench contact clean

setup:
	@scripts/install-deps.sh

build: setup
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

build-asan: setup
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

build-clang: setup
	cmake --preset clang >/dev/null
	cmake --build --preset clang -j $(JOBS)

run: build
	./build/brumelt $(ARGS)

test: build build-asan build-clang
	ctest --preset default -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	ctest --preset clang -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS (an hour unless given), JOBS at a time.
fuzz: build-clang
	BRUMELT_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset clang -R '^fuzz\.' -j $(JOBS) --timeout $$(($(FUZZ_SECONDS) + 600))

# Level after level headless for SOAK_SECONDS of virtual time (an hour
# unless given), with the process's memory after the first level and at the end.
soak: build
	./build/soak $(SOAK_SECONDS)

bench: setup
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS) --target benchmarks
	./build-bench/benchmarks

contact: build
	cmake --build --preset default --target contact-sheets

clean:
	rm -rf build build-asan build-clang build-bench
