// SPDX-License-Identifier: GPL-3.0-or-later
#include "reporting/RunLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Checks the text the run log gets when a channel is loaded, started, paused, resumed or stopped.
// WriteRunLog is tested through Halvex.log in a temporary folder, and RunLogEntry through the
// lines it returns without a file. The window filled here is the common start of these tests,
// which then change what they need; what it leaves unset, such as the waveform, shows up in the
// expected lines with its default.
RunLogWindow EnglishWindow() {
    RunLogWindow w;
    w.names = "Ann Lee";
    w.emails = "ann@example.org";
    w.programs = {"Calibration 1 kHz          PROV", "Sweep 100-200 Hz           BIO"};
    w.options.multiplier = "1";
    w.captions.multiplier = "Frequency Multiplier";
    w.applyPattern = "Frequencies Directly";
    w.captions.repeatFrequency = "Repeat every frequency";
    w.options.repeatEachFrequency = "1";
    w.captions.repeatSet = "Repeat each  frequency set";
    w.options.repeatEachSet = "1";
    w.captions.repeatProgram = "Repeat complete program";
    w.options.repeatProgram = "0";
    w.captions.duty = "Duty Cycle";
    w.options.dutyCycle = "50";
    return w;
}

TEST(RunLog, WritesTheExactLinesOfAnEntry) {
    QTemporaryDir dir;
    const FixedClock clock({}, "22/12/2026", "13:45:07");
    RunLogWindow w = EnglishWindow();
    w.notes = "Slept well\r\nsecond line";
    w.options.gate4Hz = true;
    WriteRunLog(dir.path(), RunLogKind::Loaded, "3", w, clock);
    WriteRunLog(dir.path(), RunLogKind::Started, "3", w, clock);
    // Without names and emails the line begins with the date, with no empty brackets before it.
    RunLogWindow anonymous;
    WriteRunLog(dir.path(), RunLogKind::Stopped, "127", anonymous, clock);

    QFile f(dir.filePath("Halvex.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The three calls append to one file. Loaded writes the full entry, Started and Stopped a
    // single line each. The notes keep their own line break, and the multiplier stands before its
    // caption while the repeat counts follow theirs.
    EXPECT_EQ(f.readAll(),
              QByteArray("Ann Lee (ann@example.org) 22/12/2026 13:45:07 USB Channel 3\r\n"
                         "Notes:\r\n"
                         "Slept well\r\nsecond line\r\n"
                         "Programs Selected:\r\n"
                         "Calibration 1 kHz          PROV\r\n"
                         "Sweep 100-200 Hz           BIO\r\n"
                         "Waveform = Square\r\n"
                         "Gating ON\r\n"
                         "Allow concurrent duplicate frequencies\r\n"
                         "1 Frequency Multiplier\r\n"
                         "Frequencies Directly\r\n"
                         "Repeat every frequency 1 X\r\n"
                         "Repeat each  frequency set 1 X\r\n"
                         "Repeat complete program 0 X\r\n"
                         "Duty Cycle 50 %\r\n"
                         "Ann Lee (ann@example.org) 22/12/2026 13:45:07 USB Channel 3 Started\r\n"
                         "22/12/2026 13:45:07 USB Channel 127 Stopped\r\n"));
}

TEST(RunLog, AlwaysListsTheProgramsAndLeavesOutEmptyNotes) {
    RunLogWindow w = EnglishWindow();
    w.programs.clear();
    w.options.waveform = Waveform::Triangle;
    w.options.skipDuplicates = true;
    const QStringList lines = RunLogEntry(RunLogKind::Loaded, "1", w, "d", "t");
    // Without notes their heading goes too, so the program heading moves up to index 1. It stays
    // even with no programs, and the waveform follows directly.
    EXPECT_EQ(lines[1], "Programs Selected:");
    EXPECT_EQ(lines[2], "Waveform = Triangle");
    // Index 3, between waveform and duplicates, is the place of the gating line, which is there
    // although gating was not switched on.
    EXPECT_EQ(lines[4], "Prevent concurrent duplicate frequencies");
    EXPECT_EQ(RunLogEntry(RunLogKind::Paused, "1", w, "d", "t").last(),
              "Ann Lee (ann@example.org) d t USB Channel 1 Paused");
    EXPECT_EQ(RunLogEntry(RunLogKind::Resumed, "1", {}, "d", "t"), QStringList{"d t USB Channel 1 Resumed"});
}

TEST(RunLog, AnUnwritableFolderIsAbsorbed) {
    // There is nothing to compare: the test passes when the call returns without throwing or
    // crashing.
    WriteRunLog("/nonexistent/folder", RunLogKind::Started, "1", {}, FixedClock({}, "d", "t"));
}

} // namespace
} // namespace halvex
