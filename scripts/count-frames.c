/* Preloaded into the game by scripts/soak.sh and scripts/leakcheck.sh: every
 * buffer swap stores the running frame count in the file named by
 * FRAME_COUNT_FILE, so that a script can tell a game that draws from one that
 * merely runs.
 *   cc -shared -fPIC -O2 -o count-frames.so scripts/count-frames.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

typedef struct GLFWwindow GLFWwindow;

void glfwSwapBuffers(GLFWwindow* window)
{
    static void (*realSwap)(GLFWwindow*);
    static long frames;
    static int out = -1;
    if (!realSwap)
        realSwap = (void (*)(GLFWwindow*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    if (out < 0 && getenv("FRAME_COUNT_FILE"))
        out = open(getenv("FRAME_COUNT_FILE"), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    realSwap(window);
    ++frames;
    if (out >= 0) {
        /* Fixed width, written over the old count: a reader never sees an empty file. */
        char text[32];
        int length = snprintf(text, sizeof text, "%12ld\n", frames);
        if (pwrite(out, text, length, 0) < 0)
            return;
    }
}
