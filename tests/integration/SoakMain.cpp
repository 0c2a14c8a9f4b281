// SPDX-License-Identifier: GPL-3.0-or-later
// The soak runs' program: one QApplication, offscreen unless a display was chosen, for the runs that
// keep a window open beside the bank.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
