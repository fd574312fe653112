// Linked into sanitizer builds only. The GL driver unloads its modules when
// the window system connection closes; LeakSanitizer then cannot name the
// module of an allocation the driver made and keeps, so the suppressions for
// driver libraries in scripts/lsan.supp could never match it. Keeping every
// module mapped until exit lets each leak report name its library.
extern "C" int dlclose(void*)
{
    return 0;
}
