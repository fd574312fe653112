#pragma once

// In a build with LeakSanitizer: looks for leaks now and reports them (ending
// the process with the sanitizer's exit code), instead of at exit: here the
// program's own threads are joined and the rest are idle, while at exit the
// libraries' exit handlers and threads still run. Later calls and the check at
// exit do nothing. In other builds it does nothing at all.
void checkLeaksNow();
