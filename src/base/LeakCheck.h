#pragma once

// In a build with LeakSanitizer: looks for leaks now and reports them (ending
// the process with the sanitizer's exit code), instead of at exit. At exit,
// driver and library threads may be ending while the leak check stops every
// thread to read its stack, and now and then the checker itself crashes; here
// the program's own threads are joined and the rest are idle. Later calls and
// the check at exit do nothing. In other builds it does nothing at all.
void checkLeaksNow();
