# The two commands: `make play` plays Korvane, `make test` builds and runs every test.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Playing needs only these; the tests add the second list (debhelper for the package test).
PLAY_PACKAGES = cmake g++ make pkg-config libncurses-dev libasound2-dev
TEST_PACKAGES = libvterm-dev libgtest-dev libgmock-dev libbenchmark-dev debhelper

.PHONY: play test build deps deps-play configure configure-play clean install deb

# A build folder made for playing has no tests; `make test` turns them on in the same folder.
play: deps-play configure-play
	cmake --build $(BUILD) -j $(JOBS) --target korvane korvane_data
	$(BUILD)/korvane $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD) -DKORVANE_TESTS=ON -DKORVANE_BENCH=ON $(CMAKE_FLAGS) >/dev/null

configure-play: deps-play
	@test -f $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF $(CMAKE_FLAGS)

deps-play:
	@PACKAGES="$(PLAY_PACKAGES)" sh tools/install-packages

deps:
	@PACKAGES="$(PLAY_PACKAGES) $(TEST_PACKAGES)" sh tools/install-packages

# The Debian package, built from a copy of the tree so that its files land under $(BUILD)/deb.
deb:
	@PACKAGES="$(PLAY_PACKAGES) debhelper" sh tools/install-packages
	rm -rf $(BUILD)/deb && mkdir -p $(BUILD)/deb/korvane
	tar -c --exclude=./.git --exclude='./build*' --exclude=./$(BUILD) . | tar -x -C $(BUILD)/deb/korvane
	cd $(BUILD)/deb/korvane && dpkg-buildpackage -us -uc -b -j$(JOBS)
	@ls $(BUILD)/deb/*.deb

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD)
