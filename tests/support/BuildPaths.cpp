/*
 * Hands out the build's KR_ macros through functions, so callers need none of them.
 */
#include "support/BuildPaths.h"

const char* sourceFolder() { return KR_SOURCE_DIR; }
const char* gameProgram() { return KR_GAME_BINARY; }
const char* serverProgram() { return KR_SERVER_BINARY; }
const char* frameCounterModule() { return KR_FRAME_COUNTER; }
