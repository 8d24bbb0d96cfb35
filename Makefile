# make test: install what is missing, build both targets, run every test.
# make test-host: the host tests alone. make dos: the .COM programs.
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

HOST_DIR := build/host
OPTIMISED_DIR := build/optimised
DOS_OBJ_DIR := build/dos-obj
WASM_DIR := build/wasm
JOBS ?= $(shell nproc)
WEB_DIR := build/web
NPM_DIR := build/npm
DIR ?= $(CURDIR)/dos-c
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps host dos wasm wasm-module dist install install-strip release-fontconv test test-host run run-logoglow format web web-page serve-web clean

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

# The converter for the browser: Debian's emscripten (with its libraries
# built in its package, and Debian's Node modules), zlib and libpng from
# Debian's sources.
# It compiles the host build's stub of the self-loading font.
WASM_ENV := NODE_PATH=/usr/share/nodejs
wasm: host
	@$(MAKE) --no-print-directory wasm-module

# The browser build over the host build as it is (the page's and the tests' fixture).
wasm-module: deps
	@tools/wasm-sources.sh build/wasm-sources
	@$(WASM_ENV) cmake -S . -B $(WASM_DIR) -DWASM_BUILD=ON -DHOST_BUILD_DIR=$(CURDIR)/$(HOST_DIR) \
	    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake >/dev/null
	@$(WASM_ENV) cmake --build $(WASM_DIR) -j $(JOBS)

# The npm packages of the page and its tests, as the lock file pins them.
$(NPM_DIR)/node_modules/.package-lock.json: web/package.json web/package-lock.json
	@mkdir -p $(NPM_DIR)
	@cp web/package.json web/package-lock.json $(NPM_DIR)/
	@cd $(NPM_DIR) && npm ci --no-audit --no-fund --loglevel=error

web: dos
	@$(MAKE) --no-print-directory web-page

# The page from the DOS programs as they are (the browser tests' fixture),
# with the files of the release as make dist makes it.
web-page: $(NPM_DIR)/node_modules/.package-lock.json wasm-module
	@tools/make-dist.sh build/dos build/web-release >/dev/null
	@tools/make-web.sh $(WEB_DIR) $(NPM_DIR) build/web-release/$$(tools/release-name.sh).IMG $(WASM_DIR) \
	    $(HOST_DIR)/tools/fontconv

serve-web: web
	@node web/serve.mjs $(WEB_DIR)

dist: dos
	@tools/make-dist.sh build/dos dist

# The fontconv that make install installs: the host build is a debug build
# for the tests, this one is optimised (CMake's Release), of fontconv alone.
release-fontconv: deps
	@cmake -S . -B $(OPTIMISED_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(OPTIMISED_DIR) -j $(JOBS) --target fontconv

install install-strip: dos release-fontconv
	@tools/make-dist.sh build/dos build/install-release >/dev/null
	@tools/install.sh $(if $(filter install-strip,$@),--strip) $(OPTIMISED_DIR)/tools/fontconv \
	    build/install-release/$$(tools/release-name.sh).ZIP "$(DESTDIR)$(PREFIX)"

test: dos
	@ctest --test-dir $(HOST_DIR) --output-on-failure -j $(JOBS)

test-host: host
	@ctest --test-dir $(HOST_DIR) --output-on-failure -j $(JOBS) -LE 'dosbox|qemu|browser|clone'

run: dos
	@tools/dosbox-run.sh GLYPHEDT.COM "$(DIR)"

run-logoglow: dos
	@tools/dosbox-run.sh LOGOGLOW.COM "$(DIR)"

format: deps
	@tools/check-format.sh --fix

clean:
	rm -rf build dist
