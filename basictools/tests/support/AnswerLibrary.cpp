// A library with nothing that would pin it in memory, so a test can see it unloaded.
extern "C" __attribute__((visibility("default"))) int ProbeAnswer()
{
    return 42;
}
