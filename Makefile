# make test: install what is missing, build everything that the tests use
# (the host build, the DOS programs, the page's converter, the page and the
# release, side by side where they do not wait on each other), then run
# every test.
# make test-host: the host build and its tests alone: no DOS, browser or
# WebAssembly build, none of the tests labelled dos, dosbox, qemu, wasm,
# browser or clone. make dos: the .COM programs.
# make run / make run-logoglow: start a program in DOSBox, with drive C: the
# working folder DIR (default dos-c, which no target deletes).
# make dist: the release in dist/, GLYPHnnn.ZIP and GLYPHnnn.IMG (nnn: VERSION).
# make install PREFIX=/usr/local DESTDIR=: fontconv, its man page and the
# release's files in $(DESTDIR)$(PREFIX)/bin, share/man/man1, share/glyphedit;
# fontconv is the optimised build (build/optimised), make install-strip
# installs it stripped of its symbols, as GNU packages do.
# make format: the C++ files formatted as .clang-format says.
# make web: the browser page in build/web; make serve-web serves it here.
# make wasm: the font converter for the page, in build/wasm.
# JOBS (default: the number of processors) is how many jobs every target's
# builds share.

HOST_DIR := build/host
OPTIMISED_DIR := build/optimised
DOS_OBJ_DIR := build/dos-obj
WASM_DIR := build/wasm
WEB_DIR := build/web
NPM_DIR := build/npm
RELEASE_DIR := build/release
JOBS ?= $(shell nproc)
DIR ?= $(CURDIR)/dos-c
PREFIX ?= /usr/local
DESTDIR ?=

# The builds share JOBS jobs through make's job server: make runs the steps
# that do not wait on each other side by side, and the make under each
# cmake --build (a line marked +) takes its jobs from the same server.
MAKEFLAGS += -j$(JOBS)
# The tests run without this make's flags: a test that runs make (the fresh
# clone's) starts a make of its own.
TEST_ENV := env -u MAKEFLAGS -u MFLAGS
# The tests that need more than the host build: the DOS programs (dos, and
# dosbox and qemu, which run them on those PCs), the page's converter
# (wasm), the page (browser) and a fresh clone's build (clone).
NOT_HOST_LABELS := dos|dosbox|qemu|wasm|browser|clone

.PHONY: all deps host host-tools dos wasm wasm-sources release-files dist install install-strip release-fontconv test test-host run run-logoglow format web serve-web clean

all: dos

deps:
	@tools/install-deps.sh

# The host build configured, and what the other builds take from it: the
# packer and the images (the DOS build), the sample font (the release),
# fontconv (the page's previews) with the stub of the self-loading font (the
# page's converter).
host-tools: deps
	@cmake -S . -B $(HOST_DIR) -DCMAKE_BUILD_TYPE=Debug >/dev/null
	+@cmake --build $(HOST_DIR) --target pack_com images sample_font fontconv

# The whole host build: the simulated PC, the tools and the tests.
host: host-tools
	+@cmake --build $(HOST_DIR)

dos: host-tools
	@cmake -S . -B $(DOS_OBJ_DIR) -DDOS_BUILD=ON \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/dos-toolchain.cmake \
	    -DHOST_BUILD_DIR=$(CURDIR)/$(HOST_DIR) >/dev/null
	+@cmake --build $(DOS_OBJ_DIR)

# The converter for the browser: Debian's emscripten (with its libraries
# built in its package, and Debian's Node modules), zlib, libpng and lz4 from
# Debian's sources (fetched once). It compiles the host build's stub of the
# self-loading font.
WASM_ENV := NODE_PATH=/usr/share/nodejs
wasm-sources: deps
	@tools/wasm-sources.sh build/wasm-sources

wasm: host-tools wasm-sources
	@$(WASM_ENV) cmake -S . -B $(WASM_DIR) -DWASM_BUILD=ON -DHOST_BUILD_DIR=$(CURDIR)/$(HOST_DIR) \
	    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake >/dev/null
	+@$(WASM_ENV) cmake --build $(WASM_DIR)

# The npm packages of the page and its tests, as the lock file pins them.
$(NPM_DIR)/node_modules/.package-lock.json: web/package.json web/package-lock.json | deps
	@mkdir -p $(NPM_DIR)
	@cp web/package.json web/package-lock.json $(NPM_DIR)/
	@cd $(NPM_DIR) && npm ci --no-audit --no-fund --loglevel=error

# The release as make dist makes it, in build/release: the page's floppy,
# make install and the tests take it from there.
release-files: dos
	@tools/make-dist.sh build/dos $(RELEASE_DIR) >/dev/null

# The page, from the release's floppy, the converter and the npm packages.
web: release-files wasm $(NPM_DIR)/node_modules/.package-lock.json
	@tools/make-web.sh $(WEB_DIR) $(NPM_DIR) $(RELEASE_DIR)/$$(tools/release-name.sh).IMG $(WASM_DIR) \
	    $(HOST_DIR)/tools/fontconv

serve-web: web
	@node web/serve.mjs $(WEB_DIR)

dist: dos
	@tools/make-dist.sh build/dos dist

# The fontconv that make install installs: the host build is a debug build
# for the tests, this one is optimised (CMake's Release), of fontconv alone.
release-fontconv: deps
	@cmake -S . -B $(OPTIMISED_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	+@cmake --build $(OPTIMISED_DIR) --target fontconv

install install-strip: release-files release-fontconv
	@tools/install.sh $(if $(filter install-strip,$@),--strip) $(OPTIMISED_DIR)/tools/fontconv \
	    $(RELEASE_DIR)/$$(tools/release-name.sh).ZIP "$(DESTDIR)$(PREFIX)"

# Every build first, then the tests, which only check that what they take
# from the builds is there.
test: host dos wasm web release-files
	@$(TEST_ENV) ctest --test-dir $(HOST_DIR) --output-on-failure -j $(JOBS)

test-host: host
	@$(TEST_ENV) ctest --test-dir $(HOST_DIR) --output-on-failure -j $(JOBS) -LE '$(NOT_HOST_LABELS)'

run: dos
	@tools/dosbox-run.sh GLYPHEDT.COM "$(DIR)"

run-logoglow: dos
	@tools/dosbox-run.sh LOGOGLOW.COM "$(DIR)"

format: deps
	@tools/check-format.sh --fix

clean:
	rm -rf build dist
