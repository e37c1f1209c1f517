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
	desktop-file-utils appstream

.PHONY: play test install package setup configure build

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
