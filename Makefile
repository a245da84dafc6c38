# The two commands a newcomer needs, `make demo` and `make test`, and `make
# bench`. Each installs what the machine lacks, configures and builds first,
# and shows a short view of it; the whole output is in $(BUILD)/logs/, and
# VERBOSE=1 shows it as it comes. PRESET=debug or PRESET=ci builds in
# build/debug or build/ci instead of build/. `make stress` runs the tests
# twenty times beside a full load, `make two-cores` .ci/run held to two cores.

PRESET ?= default
BUILD  := $(if $(filter default,$(PRESET)),build,build/$(PRESET))
LOGS   := $(BUILD)/logs
STEP   := @bash scripts/step.sh
# What the demo runs: the stand-in host, its SDK library and the plug-in.
DEMO_TARGETS := oculahost hostsdk oculaport

.PHONY: all bootstrap build demo test bench fuzz stress two-cores clean

all: build

bootstrap:
	@sh scripts/bootstrap.sh $(LOGS)/bootstrap.log

# Configured afresh when the presets change; CMake itself notices the rest.
$(BUILD)/build.ninja: CMakePresets.json | bootstrap
	$(STEP) configure $(LOGS)/configure.log "configuring $(BUILD)/ ($(PRESET) preset)" \
	  cmake --preset $(PRESET) --fresh
	@touch $@

build: $(BUILD)/build.ninja
	$(STEP) build $(LOGS)/build.log "building everything in $(BUILD)/" cmake --build --preset $(PRESET)

demo: $(BUILD)/build.ninja
	$(STEP) build $(LOGS)/build.log "building $(DEMO_TARGETS)" \
	  cmake --build --preset $(PRESET) --target $(DEMO_TARGETS)
	@$(BUILD)/wine-run $(BUILD)/bin/oculahost.exe --script demo/demo.session

test: build
	$(STEP) test $(LOGS)/test.log "testing everything in $(BUILD)/" ctest --preset $(PRESET)

bench: build
	@sh scripts/bench.sh $(BUILD)

# The fuzzer (docs/fuzzing.md): CASES in-process cases and PROCESS_CASES
# whole-process ones from seed SEED; reproducers go to $(BUILD)/fuzz/.
CASES ?= 5000
PROCESS_CASES ?= 300
SEED ?= 1
fuzz: build
	@cd $(BUILD)/bin && $(CURDIR)/$(BUILD)/wine-run oculaport_fuzz.exe --cases $(CASES) \
	  --process-cases $(PROCESS_CASES) --seed $(SEED) --jobs 5 --out '..\fuzz'

stress: | bootstrap
	@PRESET=$(PRESET) sh scripts/stress.sh load

two-cores: | bootstrap
	@PRESET=$(PRESET) sh scripts/stress.sh two-cores

clean:
	rm -rf build
