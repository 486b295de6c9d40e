# The two commands of the README: `make run` starts the game, `make test`
# runs every test. Both install what is missing and build first.
JOBS ?= $(shell nproc)

.PHONY: run test setup build build-asan bench contact clean

setup:
	@scripts/install-deps.sh

build: setup
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

build-asan: setup
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

run: build
	./build/brumlevel $(ARGS)

test: build build-asan
	ctest --preset default -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: setup
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS) --target benchmarks
	./build-bench/benchmarks

contact: build
	cmake --build --preset default --target contact-sheets

clean:
	rm -rf build build-asan build-bench
