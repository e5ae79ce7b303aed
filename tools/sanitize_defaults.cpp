// Default options of the sanitizer build (-DQM_SANITIZE=ON), linked into every
// program of it. Variables such as ASAN_OPTIONS still override them.
extern "C" {

// Stop at the first fault: a report that scrolls by in a passing test helps nobody.
const char* __asan_default_options() {
  return "detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0:"
         "check_initialization_order=1:strict_init_order=1";
}

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// The known leaks' table is not printed: written at exit like a report, it
// would hold the end of a program whose standard error takes nothing.
const char* __lsan_default_options() { return "suppressions=" QM_LSAN_SUPPRESSIONS ":print_suppressions=0"; }
}
