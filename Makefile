# The two commands: `make run` builds and starts the viewer, `make test` builds and runs every
# test. Each target first installs the Debian packages it needs (scripts/install-deps TARGET).
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= 2
FUZZ_SECONDS ?= 60
# Warnings stay warnings for users; CI (.ci/run) sets PAGORA_WERROR=ON in its environment, which
# every configuration here and in scripts/ takes.
PAGORA_WERROR ?= OFF

# What a configuration builds is a preset of CMakePresets.json: the viewer alone, the programs
# of the package, or everything with the tests and the benchmarks ("all").
configure = cmake --preset $(1) -B $(BUILD) -DPAGORA_WERROR=$(PAGORA_WERROR) $(CMAKE_FLAGS) \
	>/dev/null

.PHONY: all build viewer run test bench fuzz sanitize lint package windows windows-installer \
	windows-test clean

all: build

build:
	@scripts/install-deps test
	@$(call configure,all)
	@cmake --build $(BUILD) -j$(JOBS)

viewer:
	@scripts/install-deps run
	@$(call configure,viewer)
	@cmake --build $(BUILD) -j$(JOBS)

run: viewer
	@exec $(BUILD)/bin/avr-pagora

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

bench:
	@scripts/install-deps bench
	@$(call configure,all)
	@cmake --build $(BUILD) -j$(JOBS)
	@for b in $(BUILD)/bin/*_bench; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# Every test built with AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder.
SANITIZE_BUILD ?= build-asan
sanitize:
	@JOBS=$(JOBS) scripts/sanitize $(SANITIZE_BUILD)

# clang-format and clang-tidy as the repository configures them.
lint:
	@scripts/install-deps lint
	@$(call configure,all)
	@JOBS=$(JOBS) scripts/lint $(BUILD)

fuzz:
	@scripts/install-deps fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) fuzz/run

package:
	@scripts/install-deps package
	@$(call configure,programs)
	@cmake --build $(BUILD) -j$(JOBS)
	@cd $(BUILD) && cpack -G DEB

# Windows: avr-pagora.exe with Qt for Windows (built once and cached) and pagora-info.exe, in
# $(WINDOWS_BUILD)/bin; the setup program; and every test run under Wine in a temporary Wine
# prefix, with the setup program installed, started and uninstalled there (scripts/windows-test).
WINDOWS_BUILD ?= build-windows
windows:
	@JOBS=$(JOBS) scripts/windows-build $(WINDOWS_BUILD)

windows-installer: windows
	@scripts/windows-installer $(WINDOWS_BUILD)

windows-test:
	@JOBS=$(JOBS) scripts/windows-test $(WINDOWS_BUILD)

clean:
	@rm -rf $(BUILD) $(WINDOWS_BUILD)
