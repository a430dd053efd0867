# Front door: make demo, make test (the README's two commands), and the rest.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
PREFIX     ?= /usr/local
FUZZ_SECONDS ?= 600
JOBS       ?= $(shell nproc)
HERE       := $(abspath $(dir $(lastword $(MAKEFILE_LIST))))

.PHONY: all build demo picture test test-asan fuzz fuzz-smoke bench robustness install deps clean

all: build

# Debian packages the build needs; installed only when one is missing.
PACKAGES := cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev \
            libncurses-dev pkg-config tmux valgrind
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing) >/dev/null; \
	fi

$(BUILD)/build.ninja: | deps
	cmake -S $(HERE) -B $(HERE)/$(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: $(BUILD)/build.ninja
	cmake --build $(HERE)/$(BUILD) -j $(JOBS)

demo: build
	@bash $(HERE)/demo/run-demo.sh $(HERE)/$(BUILD)

test: build
	cd $(HERE)/$(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) -C $(HERE) test-asan
	$(MAKE) -C $(HERE) fuzz-smoke

test-asan: | deps
	cmake -S $(HERE) -B $(HERE)/$(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DKESTREL_SANITIZE=ON -DKESTREL_BENCH=OFF
	cmake --build $(HERE)/$(ASAN_BUILD) -j $(JOBS)
	cd $(HERE)/$(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

$(FUZZ_BUILD)/build.ninja: | deps
	CXX=clang++ cmake -S $(HERE) -B $(HERE)/$(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTREL_FUZZ=ON

fuzz-build: $(FUZZ_BUILD)/build.ninja
	cmake --build $(HERE)/$(FUZZ_BUILD) -j $(JOBS)

# A short run of every fuzz target over its seed corpus.
fuzz-smoke: fuzz-build
	@bash $(HERE)/fuzz/run-fuzzers.sh $(HERE)/$(FUZZ_BUILD) 10

fuzz: fuzz-build
	@bash $(HERE)/fuzz/run-fuzzers.sh $(HERE)/$(FUZZ_BUILD) $(FUZZ_SECONDS)

# The README's picture: the demo's first screen rendered by menushot.
picture: build
	@bash $(HERE)/demo/run-demo.sh $(HERE)/$(BUILD) --tree-only
	cd $(HERE)/$(BUILD)/demo/c/DOOM && XDG_CONFIG_HOME=$(HERE)/$(BUILD)/demo/config \
	  $(HERE)/$(BUILD)/menushot $(HERE)/doc/menu.svg

bench: build
	@bash $(HERE)/bench/run-benchmarks.sh $(HERE)/$(BUILD)

robustness: build fuzz-build
	@bash $(HERE)/tests/robustness-report.sh $(HERE)/$(BUILD) $(HERE)/$(FUZZ_BUILD)

install: build
	cmake --install $(HERE)/$(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(HERE)/$(BUILD) $(HERE)/$(ASAN_BUILD) $(HERE)/$(FUZZ_BUILD)
