/* Another library a host links besides the SDK (a DLL on Windows). */
#if defined(_WIN32)
__declspec(dllexport)
#endif
    int OtherLibraryValue(void)
{
    return 42;
}
