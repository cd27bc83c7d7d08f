# pandorim and tresorin: the two commands of the README and a few more.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
RELEASE_DIR := build
TEST_DIR := build-test
BENCH_DIR := build-bench
# A compiler cache, where the machine has one, makes rebuilds in several checkouts cheap.
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
FORMAT_FILES = $(shell git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 2>/dev/null | while read f; do [ -f "$$f" ] && echo "$$f"; done)

.PHONY: deps build run test format check-format bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Release -DPANDORIM_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	./$(RELEASE_DIR)/bin/pandorim

check-format: deps
	@if [ -z "$(strip $(FORMAT_FILES))" ]; then echo "nenhum arquivo para verificar"; exit 1; fi
	@clang-format --dry-run --Werror $(FORMAT_FILES)
	@echo "formatação ok"

format:
	clang-format -i $(FORMAT_FILES)

test: deps check-format
	cmake -S . -B $(TEST_DIR) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug -DPANDORIM_WERROR=ON -DPANDORIM_SANITIZE=ON -DPANDORIM_TESTS=ON -DPANDORIM_BENCH=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Release -DPANDORIM_TESTS=OFF -DPANDORIM_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@# Every benchmark program runs (not CMake's folders beside them), with a home, settings and
	@# temporary folder of its own; any failure fails the target.
	@cd $(BENCH_DIR) && falhas=""; \
	for b in bench/bench_*; do \
		[ -f "$$b" ] && [ -x "$$b" ] || continue; \
		echo "== $$b"; \
		QT_QPA_PLATFORM=offscreen bash "$(CURDIR)/tests/support/isolado.sh" "./$$b" || falhas="$$falhas $$b"; \
	done; \
	if [ -n "$$falhas" ]; then echo "benchmarks que falharam:$$falhas"; exit 1; fi

# The build folders go, but never a data file: bin/dados.mdb (and a journal beside it) holds
# the user's records and stays where it is.
clean:
	@for d in $(RELEASE_DIR) $(TEST_DIR) $(BENCH_DIR); do \
		[ -d "$$d" ] || continue; \
		find "$$d" -mindepth 1 -maxdepth 1 ! -name bin -exec rm -rf {} +; \
		[ -d "$$d/bin" ] && find "$$d/bin" -mindepth 1 -maxdepth 1 ! -name 'dados.mdb*' -exec rm -rf {} +; \
		if [ -e "$$d/bin/dados.mdb" ]; then \
			echo "mantido: $$d/bin/dados.mdb (o banco de dados com os seus registros)"; \
		else \
			rm -rf "$$d"; \
		fi; \
	done
