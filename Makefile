# The two entry points are `make run` and `make test`; both install what is missing first.
BUILD_DIR ?= build
JOBS ?= 2

.PHONY: run test build bootstrap ui native test-native test-ui test-contract test-browser test-e2e bench clean

bootstrap:
	@scripts/bootstrap

ui: bootstrap
	cd ui && npm run --silent build

native: ui
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

build: native

run: build
	@scripts/run-desktop $(BUILD_DIR)/shell/vantu-desktop $(ARGS)

test: build
	$(MAKE) --no-print-directory test-native test-ui test-contract test-browser test-e2e

test-native:
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-ui:
	cd ui && npm run --silent lint && npm run --silent typecheck && npm test

# The interface's endpoint modules against a real vantu-service.
test-contract:
	cd ui && VANTU_SERVICE=$(abspath $(BUILD_DIR)/service/vantu-service) npm run --silent test:contract

# The built interface in Chromium against a real vantu-service.
test-browser:
	cd e2e && VANTU_SERVICE=$(abspath $(BUILD_DIR)/service/vantu-service) VANTU_ASSETS=$(abspath assets) \
		npm run --silent test:browser

# The real desktop app under a virtual display.
test-e2e:
	VANTU_DESKTOP=$(abspath $(BUILD_DIR)/shell/vantu-desktop) xvfb-run -a -s "-screen 0 1600x1000x24" \
		node --test --test-concurrency=1 e2e/desktop/

bench: build
	bench/startup/run $(BUILD_DIR)/shell/vantu-desktop

clean:
	rm -rf $(BUILD_DIR) assets
