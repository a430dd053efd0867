# Front door: make demo, make test (the README's two commands), and the rest.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
PREFIX     ?= /usr/local
FUZZ_SECONDS ?= 600
JOBS       ?= $(shell nproc)
HERE       := $(abspath $(dir $(lastword $(MAKEFILE_LIST))))

.PHONY: all build demo play-demo picture test test-asan fuzz fuzz-build fuzz-smoke bench robustness install \
        deps deps-build clean format format-check

all: build

# Debian packages. The build cannot go without the first list; the tests and benchmarks use
# the second (fuzzing, tmux sessions, valgrind, strace, DOSBox with its stubs, a real engine on
# Freedoom) and skip, saying so, what the machine cannot have. The clang runtime that fuzzing
# and the sanitizers link is looked for after clang itself (see deps_script).
BUILD_PACKAGES := cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev
TEST_PACKAGES  := clang clang-format tmux valgrind strace nasm dosbox chocolate-doom freedoom nodejs

# Installs what is missing of a required and an optional package list, with sudo when not
# root. Names are asked of apt as they stand, never pinned to a release; a required package
# that cannot be had fails, an optional one is reported. Arguments: required, optional, and
# "runtime" to add the clang runtime when clang cannot link a fuzzer without it.
define deps_script
say() { printf 'make deps: %s\n' "$*"; }
required=$1 optional=$2 runtime=${3:-}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }
missing() { for p in $1; do installed "$p" || printf '%s ' "$p"; done; }
todo_required=$(missing "$required") todo_optional=$(missing "$optional")
fuzzer_links() {
    command -v clang++ >/dev/null 2>&1 || return 0
    echo 'extern "C" int LLVMFuzzerTestOneInput(const void*, long) { return 0; }' |
        clang++ -fsanitize=fuzzer,address,undefined -x c++ - -o /dev/null >/dev/null 2>&1
}
if [ -z "$todo_required$todo_optional" ] && { [ -z "$runtime" ] || fuzzer_links; }; then
    exit 0
fi
if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
    say "no apt on this machine; install by hand: $todo_required $todo_optional"
    exit 0
fi
sudo=
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        say "not root and no sudo; as root, run: apt-get install $todo_required $todo_optional"
        [ -z "$todo_required" ] || exit 1
        exit 0
    fi
    sudo=sudo
fi
updated=
available() { apt-cache policy "$1" 2>/dev/null | grep -q 'Candidate: [^(]'; }
# install KIND PACKAGE...: KIND required fails the run when one cannot be had.
install() {
    kind=$1
    shift
    [ $# -gt 0 ] || return 0
    if [ -z "$updated" ]; then
        $sudo apt-get update -qq >/dev/null 2>&1 || say "apt-get update failed; trying the lists there are"
        updated=1
    fi
    have= lack=
    for p in "$@"; do
        if available "$p"; then have="$have $p"; else lack="$lack $p"; fi
    done
    if [ -n "$have" ]; then
        say "installing$have"
        if ! log=$($sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
            --no-install-recommends $have 2>&1); then
            printf '%s\n' "$log" | tail -n 5 >&2
            for p in $have; do
                $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
                    --no-install-recommends "$p" >/dev/null 2>&1 || lack="$lack $p"
            done
        fi
    fi
    if [ -n "$lack" ]; then
        if [ "$kind" = required ]; then
            say "cannot install$lack, which the build needs"
            exit 1
        fi
        say "cannot install$lack; the tests that use them are skipped"
    fi
}
install required $todo_required
install optional $todo_optional
# clang's sanitizer and fuzzer runtime: some Debians ship it inside clang, newer ones as
# libclang-rt-N-dev for clang N. Asked for only when clang cannot link a fuzzer without it.
if [ -n "$runtime" ] && command -v clang >/dev/null 2>&1 && ! fuzzer_links; then
    major=$(clang -dumpversion | cut -d. -f1)
    for p in "libclang-rt-$major-dev" libclang-rt-dev "libclang-common-$major-dev"; do
        if available "$p"; then
            install optional "$p"
            break
        fi
    done
    fuzzer_links || say "clang cannot link a fuzzer here; make fuzz and make robustness will fail"
fi
exit 0
endef

# Everything the build, the tests and the benchmarks use.
deps: export KESTREL_DEPS_SCRIPT := $(value deps_script)
deps:
	@bash -c "$$KESTREL_DEPS_SCRIPT" deps "$(BUILD_PACKAGES)" "$(TEST_PACKAGES)" runtime

# What the build alone needs: run before the first configuration of a build directory.
deps-build: export KESTREL_DEPS_SCRIPT := $(value deps_script)
deps-build:
	@bash -c "$$KESTREL_DEPS_SCRIPT" deps "$(BUILD_PACKAGES)" ""

$(BUILD)/build.ninja: | deps-build
	cmake -S $(HERE) -B $(HERE)/$(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: $(BUILD)/build.ninja
	cmake --build $(HERE)/$(BUILD) -j $(JOBS)

# The menu on a demo tree made afresh each time; only the programs of the demo are built.
demo: $(BUILD)/build.ninja
	cmake --build $(HERE)/$(BUILD) -j $(JOBS) --target kestrel kestrel-play mkwad
	@bash $(HERE)/demo/run-demo.sh $(HERE)/$(BUILD)

# The demo tree played: kestrel-play's menu, then the launch in a port (real maps when
# Freedoom is installed).
play-demo: $(BUILD)/build.ninja
	cmake --build $(HERE)/$(BUILD) -j $(JOBS) --target kestrel kestrel-play mkwad
	@bash $(HERE)/demo/run-demo.sh $(HERE)/$(BUILD) --play

test: build | deps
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
picture: $(BUILD)/build.ninja
	cmake --build $(HERE)/$(BUILD) -j $(JOBS) --target mkwad menushot
	@bash $(HERE)/demo/run-demo.sh $(HERE)/$(BUILD) --tree-only
	cd $(HERE)/$(BUILD)/demo/c/DOOM && XDG_CONFIG_HOME=$(HERE)/$(BUILD)/demo/config \
	  $(HERE)/$(BUILD)/menushot $(HERE)/doc/menu.svg

bench: build | deps
	@bash $(HERE)/bench/run-benchmarks.sh $(HERE)/$(BUILD)

robustness: build fuzz-build
	@bash $(HERE)/tests/robustness-report.sh $(HERE)/$(BUILD) $(HERE)/$(FUZZ_BUILD)

# The code's layout against .clang-format: format-check names the files that differ, format
# rewrites them.
format-check: | deps
	@bash $(HERE)/tools/check-format.sh

format: | deps
	@bash $(HERE)/tools/check-format.sh --fix

# The programs and their manual pages; the tests are not built for it.
PROGRAMS := kestrel kestrel-play
install: $(BUILD)/build.ninja
	cmake --build $(HERE)/$(BUILD) -j $(JOBS) --target $$(for t in $(PROGRAMS); do \
	  ninja -C $(HERE)/$(BUILD) -t query $$t >/dev/null 2>&1 && echo $$t; done)
	cmake --install $(HERE)/$(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(HERE)/$(BUILD) $(HERE)/$(ASAN_BUILD) $(HERE)/$(FUZZ_BUILD)
