// A library that loads but exports neither loader.
extern "C" __attribute__((visibility("default"))) int NotALoader() { return 0; }
