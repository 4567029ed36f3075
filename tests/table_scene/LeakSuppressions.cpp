// The font matcher keeps its configuration cache for the life of the process (it is never
// finalised while fonts may still be made), which the leak checker would report at exit.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
