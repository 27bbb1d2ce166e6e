// A shared library named like SQLite that has none of its entry points: the
// database must refuse it and stay unloaded.
extern "C" int orvex_sqlite_stub_marker()
{
    return 1;
}
