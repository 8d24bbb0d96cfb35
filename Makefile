# make test: install what is missing, build both targets, run every test.
# make test-host: the host tests alone. make dos: the .COM programs.
# make run / make run-logoglow: start a program in DOSBox.
# make format: the C++ files formatted as .clang-format says.

HOST_DIR := build/host
DOS_OBJ_DIR := build/dos-obj
JOBS ?= $(shell nproc)

.PHONY: all deps host dos test test-host run run-logoglow format clean

all: dos

deps:
	@tools/install-deps.sh

host: deps
	@cmake -S . -B $(HOST_DIR) -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(HOST_DIR) -j $(JOBS)

# The DOS build uses the images that the host build's encoder generates.
dos: host
	@cmake -S . -B $(DOS_OBJ_DIR) -DDOS_BUILD=ON \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/dos-toolchain.cmake \
	    -DHOST_BUILD_DIR=$(CURDIR)/$(HOST_DIR) >/dev/null
	@cmake --build $(DOS_OBJ_DIR) -j $(JOBS)

test: dos
	@ctest --test-dir $(HOST_DIR) --output-on-failure -j $(JOBS)

test-host: host
	@ctest --test-dir $(HOST_DIR) --output-on-failure -j $(JOBS) -LE dosbox

run: dos
	@tools/dosbox-run.sh GLYPHEDT.COM

run-logoglow: dos
	@tools/dosbox-run.sh LOGOGLOW.COM

format: deps
	@tools/check-format.sh --fix

clean:
	rm -rf build
