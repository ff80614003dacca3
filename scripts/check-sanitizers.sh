#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer (LeakSanitizer on)
# and UndefinedBehaviorSanitizer in build-asan/, and runs the tests there. Any
# report fails the run: a leak, a bad access, undefined behaviour. The only
# leaks let pass are those in scripts/lsan.supp, each explained there.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build-asan"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DVANDREL_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel 2

# An allocation's stack is taken with the full unwinder, not by frame
# pointers: a system library built without them (Mesa's DRI driver) ends a
# frame-pointer walk at its first frame, and when that library is unloaded
# before the report, nothing below it is left for a suppression to match.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS=suppressions="$here/scripts/lsan.supp":print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$build" --output-on-failure "$@"
