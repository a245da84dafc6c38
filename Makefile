# The two commands a newcomer needs: `make demo` and `make test`.
# Both install what the machine lacks, configure and build first.

PRESET ?= default
BUILD  := build

.PHONY: all bootstrap build demo test clean

all: build

bootstrap:
	@sh scripts/bootstrap.sh

build: bootstrap
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

demo: build
	@$(BUILD)/wine-run $(BUILD)/bin/oculahost.exe --script demo/demo.session

test: build
	@ctest --preset $(PRESET)

clean:
	rm -rf $(BUILD)
