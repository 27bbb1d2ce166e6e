// The source of the object library that compiles one family's precompiled header; the family's targets reuse it.
int main()
{
    return 0;
}
