# The two entry points are `make run` and `make test`; both install what is missing first.
BUILD_DIR ?= build
JOBS ?= 2
SANITIZE_DIR ?= $(BUILD_DIR)-sanitize

.PHONY: run test build bootstrap ui native check-format check-tidy test-native test-sanitize test-ui test-contract test-browser test-e2e test-package install-user package bench clean

bootstrap:
	@scripts/bootstrap

ui: bootstrap
	cd ui && npm run --silent build

native: ui
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTU_WERROR=ON -DVANTU_RELEASE_PUBLIC_KEY= >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

build: native

run: build
	@scripts/run-desktop $(BUILD_DIR)/shell/vantu-desktop $(ARGS)

test: build
	$(MAKE) --no-print-directory check-format check-tidy test-native test-sanitize test-ui test-contract test-browser test-e2e test-package

check-format:
	@scripts/check-format

check-tidy:
	@JOBS=$(JOBS) scripts/check-tidy $(BUILD_DIR)

test-native:
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The C++ unit tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DVANTU_SANITIZE=ON -DVANTU_WERROR=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS) --target vantu_service_tests vantu-shell-tests
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(abspath scripts/lsan-suppressions.txt) \
		UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

test-ui:
	cd ui && npm run --silent lint && npm run --silent typecheck && npm test

# The interface's endpoint modules against a real vantu-service.
test-contract:
	cd ui && VANTU_SERVICE=$(abspath $(BUILD_DIR)/service/vantu-service) npm run --silent test:contract

# The built interface in Chromium against a real vantu-service.
test-browser:
	cd e2e && VANTU_SERVICE=$(abspath $(BUILD_DIR)/service/vantu-service) VANTU_ASSETS=$(abspath assets) \
		npm run --silent test:browser

# The real desktop app under a virtual display (with two test builds for the update test).
test-e2e:
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vantu-update-fixtures
	VANTU_DESKTOP=$(abspath $(BUILD_DIR)/shell/vantu-desktop) VANTU_BUILD=$(abspath $(BUILD_DIR)) \
		xvfb-run -a -s "-screen 0 1600x1000x24" node --test --test-concurrency=1 e2e/desktop/

# make package with a key made for the test; the .deb and the update it writes are checked.
test-package:
	VANTU_BUILD=$(abspath $(BUILD_DIR)) node --test e2e/package/

# Installs the built app for this user, in a versioned folder with a stable launcher.
install-user: build
	@scripts/install-user $(BUILD_DIR)/shell/vantu-desktop

# A release in dist/: make package SIGNING_KEY=FILE (an unencrypted minisign secret key).
package: build
	@test -n "$(SIGNING_KEY)" || { echo "make package needs SIGNING_KEY=FILE (minisign -G -W makes one)"; exit 2; }
	@scripts/package $(SIGNING_KEY) $(BUILD_DIR) dist $(UPDATE_BASE_URL)

bench: build
	bench/startup/run $(BUILD_DIR)/shell/vantu-desktop
	bench/ui/run $(BUILD_DIR)/service/vantu-service
	bench/extraction/run --binary $(BUILD_DIR)/service/vantu-service

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) assets dist
