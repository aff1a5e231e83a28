# Entry points for a new user and for CI. Every target installs what is
# missing first (tools/install-deps.sh), so a fresh Debian 12 machine needs
# nothing but this repository.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Tests at once: three for every four processors. A test of the environment,
# of the browser or of a compiled app starts processes of its own (the
# browser engine and its renderer, the compiler, node), so as many tests as
# processors keep twice as many busy, and on eight processors the suite then
# takes longer than with six: the processes spend the difference starting up
# and waiting for one another.
TEST_JOBS ?= $(shell echo $$(( ($(JOBS) * 3 + 3) / 4 )))
PROGRAM_DIR := $(BUILD_DIR)/program
EXAMPLE := examples/Hello/Hello.kov

export QT_QPA_PLATFORM ?= offscreen

.PHONY: all deps configure build run environment test bench fuzz clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@tools/run-example.sh $(PROGRAM_DIR) $(EXAMPLE)

# The graphical environment on the bundled example. With a display (X11 or
# Wayland) it opens there; without one it runs offscreen.
environment: build
	@env $(if $(DISPLAY)$(WAYLAND_DISPLAY),-u QT_QPA_PLATFORM,) $(PROGRAM_DIR)/Vantaro $(EXAMPLE)

# The time-outs of the tests are for a hang only: a test passes however long
# a busy machine makes it take (at a load of 40 the longest cases take
# several times what they take alone), and a passing test never waits for
# its time-out.
test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(TEST_JOBS) --timeout 1800

bench: build
	@tools/run-benchmarks.sh $(BUILD_DIR)

# The reader harnesses as libFuzzer programs (a clang build of their own in
# FUZZ_BUILD_DIR), each run for FUZZ_SECONDS; `make fuzz FUZZ_SECONDS=600`.
# Then the tests of generated cases (their names end in Generated: a test
# that takes seeds from tests/support/generatorseeds.h under another name
# fails), which make test runs with one fixed seed, with FUZZ_SEEDS more
# seeds each; a failure prints its seed, and VANTARO_GENERATOR_SEED=<seed>
# runs it again.
FUZZ_SECONDS ?= 60
FUZZ_SEEDS ?= 20
FUZZ_BUILD_DIR ?= build-fuzz
fuzz: build
	@tools/run-fuzzers.sh $(BUILD_DIR) $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)
	@cd $(BUILD_DIR) && VANTARO_GENERATOR_SEEDS=$(FUZZ_SEEDS) ctest -R 'Generated$$' --output-on-failure -j $(TEST_JOBS) --timeout 7200

clean:
	@rm -rf $(BUILD_DIR) $(FUZZ_BUILD_DIR)
