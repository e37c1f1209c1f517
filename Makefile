# Nadir Blaze: the two commands of the quick start, and the install.
#   make play      installs what is missing, builds everything and starts the game
#   make test      the same set-up and build, then every test
#   make install   builds, then installs the game under PREFIX (/usr/local)
#   make package   builds, then makes a Debian package of it in $(BUILD)
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GAME := $(BUILD)/game/app/main/nadir-blaze

PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev \
	libfontconfig-dev libx11-dev fonts-liberation2 fonts-dejavu-core timgm6mb-soundfont \
	libgtest-dev libbenchmark-dev xvfb xauth \
	desktop-file-utils appstream clang libclang-rt-14-dev

# The browser build: make web fills $(WEB_BUILD) with the page's plain files,
# make web-test plays it in headless Chromium. Their packages are installed
# for these targets only.
WEB_BUILD ?= build-web
WEB_PACKAGES := emscripten node-acorn chromium nodejs python3 fonttools
# Debian's emscripten runs its JavaScript tools from Debian's node modules.
WEB_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: play test install package setup configure build web web-setup web-test

play: build
	@if [ -x "$(GAME)" ]; then \
		echo "Starting Nadir Blaze in $(BUILD)/data"; \
		cd "$(BUILD)/data" && exec "$(abspath $(GAME))"; \
	else \
		echo "Built; the game itself ($(GAME)) does not exist yet."; \
	fi

test: build
	cd "$(BUILD)" && ctest --output-on-failure

install: build
	cmake --install "$(BUILD)" --prefix "$(PREFIX)"

package: build
	cd "$(BUILD)" && cpack -G DEB

# Installs the Debian packages that are missing, saying which.
setup:
	@missing=""; \
	for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing the missing packages:$$missing"; \
		if [ "$$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi; \
		$$sudo apt-get update && $$sudo apt-get install -y $$missing; \
	fi

configure: setup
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
web-test: web
	mkdir -p "$(WEB_BUILD)-shots"
	"$(BUILD)/tools/nadir-replay" --ticks 40 --screenshot 30:"$(abspath $(WEB_BUILD))-shots/desktop-title.bmp" \
		"$(BUILD)/data" > /dev/null
	node tests/browser/web_test.js "$(WEB_BUILD)" "$(WEB_BUILD)-shots" "$(WEB_BUILD)-shots/desktop-title.bmp" \
		"$(BUILD)/data"
