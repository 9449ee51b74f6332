# The two commands of the README: `make test` and `make run`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
export LANG := C.UTF-8
export LC_ALL := C.UTF-8
export QT_QPA_PLATFORM := offscreen

.PHONY: deps configure build test bench run clean

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	./scripts/run-tests $(BUILD_DIR) $(JOBS)

bench: build
	./scripts/run-benchmarks $(BUILD_DIR)

run: build
	./scripts/run-sample $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
