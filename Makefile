# The two commands: `make play` plays Korvane, `make test` builds and runs every test.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Playing needs only these; the tests add the second list (debhelper for the package test,
# appstream to validate its metainfo, tmux and screen for the terminal matrix).
PLAY_PACKAGES = cmake g++ make pkg-config libncurses-dev libasound2-dev
TEST_PACKAGES = libvterm-dev libgtest-dev libgmock-dev libbenchmark-dev debhelper locales \
                appstream tmux screen

# Fuzzing needs clang and its libFuzzer runtime (Debian 12: clang 14); only `make fuzz` installs
# them. FUZZ_SECONDS is the run time of each target.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES = clang libclang-rt-14-dev
FUZZ_TARGETS = high_scores_fuzz memory_image_fuzz screen_source_fuzz key_decoder_fuzz \
               mouse_report_fuzz

.PHONY: play test build deps deps-play configure configure-play clean install deb fuzz fuzz-deps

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

fuzz-deps: deps
	@PACKAGES="$(FUZZ_PACKAGES)" sh tools/install-packages

install: build
	cmake --install $(BUILD)

fuzz: fuzz-deps
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) \
	  -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target korvane_fuzz
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/crashes/$$t; \
	  extra=""; [ $$t = screen_source_fuzz ] && extra="data -max_len=16384"; \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t/ \
	    $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t $$extra > $(FUZZ_BUILD)/$$t.log 2>&1; \
	  status=$$?; \
	  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|Done)' $(FUZZ_BUILD)/$$t.log; \
	  if [ $$status -ne 0 ]; then tail -n 40 $(FUZZ_BUILD)/$$t.log; echo "$$t failed"; exit 1; fi; \
	done

clean:
	rm -rf $(BUILD)
