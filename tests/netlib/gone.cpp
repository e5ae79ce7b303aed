// The library the missing-dependency stand-in needs; the tests never ship it.
extern "C" __attribute__((visibility("default"))) int qmtest_gone() { return 0; }
