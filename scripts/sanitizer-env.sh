# Sourced by test.sh and fuzz.sh: how sanitized programs report. Every finding fails the program;
# the only leaks let through are the GL driver's own (tests/lsan.supp).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The leak check leaves the thread-local blocks of libraries opened while running (libVLC's, at its
# first use) out of its scan (intercept_tls_get_addr=0). clang 16's runtime takes such a block
# that lies 16 bytes into a page for one with a header of its bounds before it; in a heap block
# those 16 bytes are the sanitizer's own chunk header, so it scans a made-up range and faults as
# the process exits ("Tracer caught signal 11"), whenever the heap's layout puts the block there.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The GL driver stays loaded to the end of each test program (ctest runs under this preload), so
# that LeakSanitizer finds the driver's own leaks in it rather than in an unloaded library. That
# includes Mesa's EGL, which SDL loads (also behind a software window's surface) and unloads when
# its video subsystem stops, while the displays it made are kept for the life of the process.
GL_DRIVER_PRELOAD="$(ls /usr/lib/*/dri/swrast_dri.so /usr/lib/*/libEGL_mesa.so.0 2>/dev/null | tr '\n' ' ')"
