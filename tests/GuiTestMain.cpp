// Entry point of the GUI test programs: one application object for the whole run, the program's
// own, so its guard around event handling is what the tests run under.
#include "window/Application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
#ifdef VELMARO_TEST_PLATFORM
    // A test program that needs a platform of its own (screens of given sizes) names it.
    qputenv("QT_QPA_PLATFORM", VELMARO_TEST_PLATFORM);
#else
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
#endif
    velmaro::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
