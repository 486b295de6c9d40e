# The two commands of the README: `make run` starts the game, `make test`
# runs every test. Both install what is missing and build first.
JOBS ?= $(shell nproc)
# pipefail: a failed build is not hidden by the filter it goes through
SHELL := /bin/bash -o pipefail

FUZZ_SECONDS ?= 3600
SOAK_SECONDS ?= 3600

.PHONY: run test setup build-game build build-asan build-clang web web-if-possible package fuzz soak bench contact clean

setup:
	@scripts/install-deps.sh

# A build folder is configured when it has none, or when the top CMake file
# or the presets changed since (a new target is only known after that);
# otherwise the build reruns CMake itself where a CMake file changed.
configure = [ -f $(1)/.configured ] && [ $(1)/.configured -nt CMakeLists.txt ] && [ $(1)/.configured -nt CMakePresets.json ] || \
	{ cmake --preset $(2) >/dev/null && touch $(1)/.configured; }

build: setup
	@$(call configure,build,default)
	cmake --build --preset default -j $(JOBS)

build-asan: setup
	@$(call configure,build-asan,asan)
	cmake --build --preset asan -j $(JOBS)

build-clang: setup
	@$(call configure,build-clang,clang)
	cmake --build --preset clang -j $(JOBS)

# The programs as web pages: build-web/<program>/ holds index.html, index.js,
# index.wasm and index.data, for any static web server.
web: build-game
	@command -v emcc >/dev/null || { echo "make web: emscripten is not installed (scripts/install-deps.sh installs it)"; exit 1; }
	@$(call configure,build-web,web)
	cmake --build --preset web -j $(JOBS)

# make test builds the pages where emscripten is; elsewhere their test skips.
web-if-possible: build
	@if command -v emcc >/dev/null; then $(MAKE) --no-print-directory web; \
	else echo "make test: emscripten is not installed here: no web pages, their test skips"; fi

# What the game needs and no more: the programs, the window module and the
# content; the tests are built by `make test`. When no file of the tree has
# changed and the commit is the same since the last build that succeeded,
# the build is not even asked (its own check of every target takes a
# quarter of a second): the game starts at once.
game_stamp = build/.game-built
commit = $$(git rev-parse HEAD 2>/dev/null)
unchanged = [ -f $(game_stamp) ] && [ "$$(cat $(game_stamp))" = "$(commit)" ] && \
	[ -z "$$(find . \( -path './build*' -o -path ./.git \) -prune -o -newer $(game_stamp) -print -quit)" ]
build-game: setup
	@$(call configure,build,default)
	@$(unchanged) || { echo "$(commit)" >$(game_stamp).new && \
	  cmake --build --preset default -j $(JOBS) --target programs | awk -f scripts/progress.awk && \
	  mv $(game_stamp).new $(game_stamp); }

run: build-game
	./build/brumelt $(ARGS)

test: build build-asan build-clang web-if-possible
	ctest --preset default -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	ctest --preset clang -j $(JOBS)

# The release: build-package/brumelt_VERSION_amd64.deb (Release, under /usr)
# and build-package/brumelt-web-VERSION.tar.gz, the page for any static server.
package: setup web
	@$(call configure,build-package,package)
	@cmake --build --preset package -j $(JOBS) --target brumelt brumelt-early brumnet icons | awk -f scripts/progress.awk
	@dist/deb.sh build-package build-package
	@dist/web-archive.sh build-web/brumelt $$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt) build-package

# Every fuzz target for FUZZ_SECONDS (an hour unless given), JOBS at a time.
fuzz: build-clang
	BRUMELT_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset clang -R '^fuzz\.' -j $(JOBS) --timeout $$(($(FUZZ_SECONDS) + 600))

# Level after level headless for SOAK_SECONDS of virtual time (an hour
# unless given), with the process's memory after the first level and at the end.
soak: build
	./build/soak $(SOAK_SECONDS)

bench: setup
	@$(call configure,build-bench,bench)
	cmake --build --preset bench -j $(JOBS) --target benchmarks
	./build-bench/benchmarks

contact: build
	cmake --build --preset default --target contact-sheets

clean:
	rm -rf build build-asan build-clang build-bench build-web build-package
