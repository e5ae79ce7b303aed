// The library the stand-ins built with QMTEST_NEEDS_GONE need: shipped beside
// one of them, nowhere for the other.
extern "C" __attribute__((visibility("default"))) int qmtest_gone() { return 0; }
