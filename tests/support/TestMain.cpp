#include <gtest/gtest.h>
#include "base/LeakCheck.h"

// The tests' main: every test ran and its threads are joined, so the leak
// check runs here and not while the process's exit tears down the GL driver.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    checkLeaksNow();
    return result;
}
