// Run-time defaults of the sanitizer build; ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS
// set in the environment still override them.
extern "C" {

const char* __asan_default_options() {
  return "detect_leaks=1:check_initialization_order=1:strict_init_order=1:halt_on_error=1";
}

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

const char* __lsan_default_options() { return "print_suppressions=0:suppressions=" PAIRFALL_LSAN_SUPPRESSIONS; }

}
