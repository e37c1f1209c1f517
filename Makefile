# Nadir Blaze: the set-up, the build and the install, each installing only
# the Debian packages it needs that are missing.
#   make play       builds the game and its data and starts the game
#   make test       builds everything (tests, benchmarks, tools) and runs every test
#   make install    installs a stripped Release build under PREFIX (/usr/local);
#                   make install DEBUG=1 keeps the debug information
#   make uninstall  removes what make install installed under PREFIX
#   make package    makes the Debian packages in $(PACKAGE_BUILD) and checks them with lintian
#   make package-chroot  installs them in a fresh Debian made by debootstrap, and starts the game there
#   make web        builds the game for a web browser into $(WEB_BUILD)
#   make web-test   plays the browser build in headless Chromium
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GAME := $(BUILD)/game/app/main/nadir-blaze

# What building and playing the game needs: the compiler, the libraries it
# links or loads (ENet for online play), the sound font of its music and the
# fonts of its texts.
GAME_PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev \
	libsdl2-image-dev libfontconfig-dev libenet-dev fonts-liberation2 fonts-dejavu-core timgm6mb-soundfont
# What the tests, benchmarks and checks need on top: GoogleTest, Google
# Benchmark, the X client library and Xvfb of the tests that open the real
# window, the desktop's validators and man, clang with its sanitizer
# runtime for the fuzz harnesses, Python for the stage writer whose scripts
# a test compares with data/, and what makes and checks the packages.
TEST_PACKAGES := $(GAME_PACKAGES) libgtest-dev libbenchmark-dev libx11-dev xvfb xauth \
	desktop-file-utils appstream man-db clang libclang-rt-14-dev python3 $(PACKAGE_TOOLS)
# What make package needs on top of the game's: dpkg-shlibdeps (dpkg-dev),
# file, which CPack finds the programs with, and lintian.
PACKAGE_TOOLS := dpkg-dev file lintian

# Sets sudo to "sudo" when PREFIX (or the nearest folder of it that exists)
# is not the user's to write, as /usr/local is not: only the install itself
# then runs as root, never the build.
PREFIX_OWNER = p="$(PREFIX)"; while [ ! -e "$$p" ]; do p=$$(dirname "$$p"); done; \
	if [ -w "$$p" ]; then sudo=""; else sudo="sudo"; echo "$(PREFIX) is not yours to write: through sudo"; fi

# make install and make package build apart from $(BUILD): a Release build
# of the game, its tools and its data only.
INSTALL_BUILD ?= build-install
PACKAGE_BUILD ?= build-package
ifeq ($(DEBUG),1)
INSTALL_TYPE := RelWithDebInfo
INSTALL_STRIP :=
else
INSTALL_TYPE := Release
INSTALL_STRIP := --strip
endif
# The targets the install tree is made of.
INSTALL_TARGETS := nadir-blaze nadir-pack nadir-script nadir-replay nadir-assets assets icons package-docs

# The browser build: make web fills $(WEB_BUILD) with the page's plain files,
# make web-test plays it in headless Chromium. Their packages are installed
# for these targets only.
WEB_BUILD ?= build-web
WEB_PACKAGES := emscripten node-acorn chromium nodejs python3 fonttools
# Debian's emscripten runs its JavaScript tools from Debian's node modules.
WEB_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: play test install uninstall package package-chroot setup configure build web web-setup web-test

play:
	@$(MAKE) --no-print-directory setup PACKAGES="$(GAME_PACKAGES)"
	cmake -S . -B "$(BUILD)" $(CMAKE_FLAGS)
	cmake --build "$(BUILD)" -j$(JOBS) --target nadir-blaze assets
	@echo "Starting Nadir Blaze in $(BUILD)/data"
	cd "$(BUILD)/data" && exec "$(abspath $(GAME))"

test: build
	cd "$(BUILD)" && ctest --output-on-failure

install:
	@$(MAKE) --no-print-directory setup PACKAGES="$(GAME_PACKAGES)"
	cmake -S . -B "$(INSTALL_BUILD)" -DCMAKE_BUILD_TYPE=$(INSTALL_TYPE) -DCMAKE_INSTALL_PREFIX="$(PREFIX)" $(CMAKE_FLAGS)
	cmake --build "$(INSTALL_BUILD)" -j$(JOBS) --target $(INSTALL_TARGETS)
	@$(PREFIX_OWNER); $$sudo cmake --install "$(INSTALL_BUILD)" --prefix "$(PREFIX)" $(INSTALL_STRIP)

# Removes the files make install listed in its manifest, then the folders of
# our own that are left empty.
uninstall:
	@manifest="$(INSTALL_BUILD)/install_manifest.txt"; \
	if [ ! -f "$$manifest" ]; then echo "Nothing to uninstall: $$manifest is missing (make install writes it)"; exit 1; fi; \
	$(PREFIX_OWNER); \
	while IFS= read -r file || [ -n "$$file" ]; do \
		if [ -e "$$file" ] || [ -L "$$file" ]; then $$sudo rm -f "$$file" && echo "Removed $$file"; fi; \
	done < "$$manifest"; \
	for dir in "$(PREFIX)/share/games/nadir-blaze" "$(PREFIX)/share/doc/nadir-blaze" "$(PREFIX)/share/doc/nadir-blaze-tools"; do \
		[ ! -d "$$dir" ] || $$sudo find "$$dir" -depth -type d -empty -delete; \
	done; \
	rm -f "$$manifest"

package:
	@$(MAKE) --no-print-directory setup PACKAGES="$(GAME_PACKAGES) $(PACKAGE_TOOLS)"
	cmake -S . -B "$(PACKAGE_BUILD)" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DNADIR_INSTALL_STRIP=ON $(CMAKE_FLAGS)
	cmake --build "$(PACKAGE_BUILD)" -j$(JOBS) --target $(INSTALL_TARGETS)
	cd "$(PACKAGE_BUILD)" && rm -f *.deb && cpack -G DEB
	lintian --fail-on error,warning --info "$(PACKAGE_BUILD)"/*.deb
	@echo "Made and checked:" && ls "$(PACKAGE_BUILD)"/*.deb

# Needs root (through sudo otherwise) and the network, so it is not part of make test.
package-chroot: package
	@$(MAKE) --no-print-directory setup PACKAGES="debootstrap"
	@if [ "$$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi; \
	$$sudo sh tests/smoke/install/chroot_check.sh "$(PACKAGE_BUILD)"

# Installs the Debian packages of PACKAGES that are missing, saying which.
# Each is looked up with dpkg first: apt-get runs only when one is missing,
# so a build that needs nothing new never waits for another package manager.
setup:
	@missing=""; \
	for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing the missing packages:$$missing"; \
		if [ "$$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi; \
		$$sudo apt-get -o DPkg::Lock::Timeout=600 update && \
		$$sudo apt-get -o DPkg::Lock::Timeout=600 install -y $$missing; \
	fi

configure:
	@$(MAKE) --no-print-directory setup PACKAGES="$(TEST_PACKAGES)"
	cmake -S . -B "$(BUILD)" $(CMAKE_FLAGS)

build: configure
	cmake --build "$(BUILD)" -j$(JOBS)

web-setup:
	@$(MAKE) --no-print-directory setup PACKAGES="$(WEB_PACKAGES) $$(command -v npm >/dev/null || echo npm)"
	cd platform/web && npm ci --no-audit --no-fund

web: build web-setup
	$(WEB_ENV) emcmake cmake -S . -B "$(WEB_BUILD)-cmake" -DCMAKE_BUILD_TYPE=Release \
		-DNADIR_BUILT_DATA="$(abspath $(BUILD))/data" -DNADIR_WEB_OUT="$(abspath $(WEB_BUILD))"
	$(WEB_ENV) cmake --build "$(WEB_BUILD)-cmake" -j$(JOBS)
	@echo "Built $(WEB_BUILD)/: serve it, e.g. python3 -m http.server -d $(WEB_BUILD) -b 127.0.0.1 8000"

# The desktop's title (a headless screenshot) is what the page's is held to.
# Then the processor Chromium takes for a stage is printed, beside a blank
# page's (browser_stage_cpu_cores, browser_blank_cpu_cores).
web-test: web
	mkdir -p "$(WEB_BUILD)-shots"
	"$(BUILD)/tools/nadir-replay" --ticks 40 --screenshot 30:"$(abspath $(WEB_BUILD))-shots/desktop-title.bmp" \
		"$(BUILD)/data" > /dev/null
	node tests/browser/web_test.js "$(WEB_BUILD)" "$(WEB_BUILD)-shots" "$(WEB_BUILD)-shots/desktop-title.bmp" \
		"$(BUILD)/data"
	node tests/browser/web_cpu.js "$(WEB_BUILD)"
