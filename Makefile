# The two commands of the README: `make test` and `make run`; `make sanitize`
# runs the suite again under the sanitizers, every fuzz corpus replayed
# (CI does both); `make fuzz SECONDS=N` fuzzes each reader N seconds.
BUILD_DIR ?= build
SAN_DIR ?= build-san
# Parallel jobs: the smaller of the CPUs and the memory in GiB / 1.5 (a
# compiler of this tree takes up to 1 GiB; more jobs than memory get
# compilers ended by the kernel). At least 1.
JOBS ?= $(shell awk -v cpus="$$(nproc)" '/^MemTotal:/ { j = int($$2 / 1048576 / 1.5); if (j > cpus) j = cpus; if (j < 1) j = 1; print j }' /proc/meminfo)
export LANG := C.UTF-8
export LC_ALL := C.UTF-8
export QT_QPA_PLATFORM := offscreen

.PHONY: deps configure build test sanitize fuzz bench run clean

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	./scripts/run-tests $(BUILD_DIR) $(JOBS)

# The libraries, programs and tests under the address and undefined-behaviour
# sanitizers, in a build folder of their own, and the whole suite run in it:
# any report, a leak included, fails the run (scripts/lsan.supp names the
# caches outside libraries keep for the life of the process).
# intercept_tls_get_addr=0: this glibc's dynamic TLS crashes the leak
# checker's tracer in a process that loaded the embedded database engine.
sanitize: export ASAN_OPTIONS := detect_leaks=1:intercept_tls_get_addr=0
sanitize: export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1
sanitize: export LSAN_OPTIONS := suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
sanitize: deps
	cmake -S . -B $(SAN_DIR) -G Ninja -DCARV_SANITIZE=ON
	cmake --build $(SAN_DIR) -j $(JOBS)
	./scripts/run-tests $(SAN_DIR) $(JOBS)

# The fuzz harnesses of fuzz/ built for libFuzzer with clang (every library
# under the address and undefined-behaviour sanitizers, in a build folder of
# its own), each run SECONDS seconds from its corpus; a finding fails the run.
FUZZ_DIR ?= build-fuzz
SECONDS ?= 60
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCARV_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	./scripts/run-fuzzers $(FUZZ_DIR) $(SECONDS)

bench: build
	./scripts/run-benchmarks $(BUILD_DIR)

run: build
	./scripts/run-sample $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) $(FUZZ_DIR)
