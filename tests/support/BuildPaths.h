#pragma once

// Where this build's sources and programs lie. Only BuildPaths.cpp is compiled
// with them: a path in any other file's compile line would differ between two
// checkouts, and the compiler cache could share none of the tests' objects.
const char* sourceFolder();
const char* gameProgram();
const char* serverProgram();
const char* frameCounterModule();  // the swap counter preloaded into the game
