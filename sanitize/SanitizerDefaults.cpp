// Linked into sanitizer builds only: AddressSanitizer's defaults for every
// program of such a build, however it is started (test.sh, ctest alone, the
// leak check script, the end-to-end tests' game). ASAN_OPTIONS adds to them
// and wins where it names the same flag.
//
// intercept_tls_get_addr=0: this runtime guesses the size of a module's
// dynamic TLS block from a header that glibc 2.19 - 2.24 put in front of it.
// Newer glibc puts none there, so for a block that happens to start 16 bytes
// past a page boundary it reads our allocator's chunk header instead, and the
// leak check later scans from an address like 0x1af0 and crashes ("Tracer
// caught signal 11"). On this glibc the guess is the only way such a block is
// ever scanned; every other block counts as size 0. The GL driver's modules
// allocate such blocks, so GL tests crashed the check now and then, always the
// same test again on a rerun. sanitize/DynamicTlsProbe.cpp places a block so.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
