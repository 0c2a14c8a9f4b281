// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperationsFixture.h"

#include "persistence/ChannelFiles.h"
#include "support/ProgramInfo.h"

namespace halvex::test {
namespace {

using ChannelControlOperations = OperationsFixture;

// Returns what was written to the port since the last call and empties the record, so that each
// check sees only the output of the operation just before it.
QList<QByteArray> Take(FakeSerialPort& port) {
    QList<QByteArray> lines = port.writes;
    port.writes.clear();
    return lines;
}

TEST_F(ChannelControlOperations, StartSavesTheNamesMailsTheProgramsAndNotesAndRunsTheChannel) {
    FakeSerialPort& port = Attach(0);
    Open(0);
    // Drops whatever attaching and opening wrote; the check below is then about Start() alone.
    Take(port);
    window.notesText = "line one\r\nline two";
    window.fieldOptions.repeatProgram = "3";
    operations.Start();

    const QStringList data = fileLines("ChannelData.txt");
    // The file has two lines for each channel, the names and then the addresses, so channel n is
    // at 2 * n and 2 * n + 1.
    ASSERT_EQ(data.size(), 2 * ChannelCount);
    EXPECT_EQ(data[0], "Ann");
    EXPECT_EQ(data[1], "ann@example.org");
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].to, "ann@example.org");
    // The notes are split at their line breaks and follow the program names after an empty line.
    EXPECT_EQ(mailBodies()[0], QStringList({AboutText(), "", "Your treatment programs are:", "Test pair",
                                            "Sweep", "", "line one", "line two", ""}));
    EXPECT_TRUE(window.notesText.isEmpty());
    // Start() sends these two settings but no frequency.
    EXPECT_EQ(Take(port), (QList<QByteArray>{"bw2\n", "bd50\n"}));
    EXPECT_EQ(channel(0).status, Running);
    EXPECT_EQ(channel(0).repeatProgram, "3");
    EXPECT_EQ(runLogHeads().last(), "Ann (ann@example.org) 04/05/2026 10:00:00 USB Channel 1 Started");
    EXPECT_TRUE(window.notices.isEmpty());
}

TEST_F(ChannelControlOperations, StartWithoutNotesOrFromPauseMailsLessAndSendsNoWaveform) {
    FakeSerialPort& port = Attach(0);
    Open(0);
    // Resuming from a pause still sends the mail, but the generator is not set up again, so the
    // port stays silent.
    channel(0).status = Paused;
    Take(port);
    operations.Start();
    EXPECT_EQ(mailBodies()[0],
              QStringList({AboutText(), "", "Your treatment programs are:", "Test pair", "Sweep", ""}));
    EXPECT_TRUE(Take(port).isEmpty());
    EXPECT_EQ(channel(0).status, Running);
}

TEST_F(ChannelControlOperations, StartOnARunningOrUnopenedChannelDoesNothing) {
    FakeSerialPort& port = Attach(0);
    operations.Start(); // no box open
    Open(0);
    channel(0).status = Running;
    Take(port);
    // Counted after Open(), so that only a line logged by Start() itself could change the number.
    const int logLines = int(fileLines("Halvex.log").size());
    operations.Start();
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_FALSE(exists("ChannelData.txt"));
    EXPECT_TRUE(Take(port).isEmpty());
    EXPECT_EQ(fileLines("Halvex.log").size(), logLines);
    EXPECT_EQ(channel(0).status, Running);
}

TEST_F(ChannelControlOperations, StartOnAChannelWhoseGeneratorIsGoneSaysSoAndChangesNothing) {
    FakeSerialPort& port = Attach(0);
    Open(0);
    Take(port);
    // Both sides are told: the fake port is marked as gone, and so is the generator in the bank.
    port.gone = true;
    bank.setGeneratorGone(0, true);
    operations.Start();
    EXPECT_EQ(dialogs.told,
              QStringList{"Generators|The generator of this channel is not connected. Plug it back "
                          "in, then start the channel again."});
    EXPECT_EQ(channel(0).status, Stopped);
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_FALSE(exists("ChannelData.txt"));
    // The refusal comes before any of Start()'s effects: no status change, mail, data file or log
    // entry is left behind.
    EXPECT_EQ(runLogHeads().filter("Started").size(), 0);
    EXPECT_EQ(window.notesText, "") << "nothing else was touched either";

    // Back again, Start works as ever.
    port.gone = false;
    bank.setGeneratorGone(0, false);
    dialogs.told.clear();
    operations.Start();
    EXPECT_TRUE(dialogs.told.isEmpty());
    EXPECT_EQ(channel(0).status, Running);
    EXPECT_EQ(Take(port), (QList<QByteArray>{"bw2\n", "bd50\n"}));
}

TEST_F(ChannelControlOperations, AChannelDataFileThatCannotBeWrittenIsShownAndTheOperationGoesOn) {
    // A folder that already has the file's name makes the write fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ChannelData.txt"));
    const QString notice = texts.text(u"ChannelFileNotWrittenTitle") + "|" +
                           texts.text(u"ChannelDataNotWrittenText") + "\n\n" +
                           QDir::toNativeSeparators(path("ChannelData.txt"));
    Open(0);
    OperationsLogCapture log;
    // Called directly, the save returns false and logs a line but shows no notice. The single
    // notice expected below therefore comes from Start().
    EXPECT_FALSE(operations.SaveChannelData());
    EXPECT_EQ(log.lines.size(), 1);
    operations.Start();
    EXPECT_EQ(window.notices, QStringList({notice}));
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_TRUE(log.lines[1].contains("could not be saved")) << log.lines[1].toStdString();
    // A failed save does not hold up the treatment: the channel runs and the mail goes out.
    EXPECT_EQ(channel(0).status, Running);
    EXPECT_EQ(mail.sent.size(), 1u);

    // EraseChannel() acts only on a stopped channel, so the channel has to be stopped first.
    operations.Stop();
    window.notices.clear();
    operations.EraseChannel();
    EXPECT_EQ(window.notices, QStringList({notice}));
    EXPECT_EQ(engine.values.openChannel, -1);
}

TEST_F(ChannelControlOperations, PauseAndHoldLogAndMailEachWay) {
    struct Case {
        void (ChannelOperations::*operation)();
        int from, to;
        const char* log;
        const char* mail;
    };
    // Pause turns a stopped or running channel to paused and a paused one to running; Hold turns
    // paused to held and held to running. Both log the same two words, so only the mail tells a
    // hold from a pause.
    const Case cases[] = {
        {&ChannelOperations::Pause, Stopped, Paused, "Paused", "Your treatment program has been paused."},
        {&ChannelOperations::Pause, Running, Paused, "Paused", "Your treatment program has been paused."},
        {&ChannelOperations::Pause, Paused, Running, "Resumed", "Your treatment program has resumed."},
        {&ChannelOperations::Hold, Paused, Held, "Paused",
         "Your treatment program has been locked at the current frequency."},
        {&ChannelOperations::Hold, Held, Running, "Resumed", "Your normal treatment program has resumed."},
    };
    FakeSerialPort& port = Attach(0);
    Open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mail);
        channel(0).status = c.from;
        // One fixture serves all the cases, so the records are emptied each time; otherwise a look
        // or mail from the case before could satisfy the checks.
        display.looks.clear();
        mail.sent.clear();
        Take(port);
        (operations.*c.operation)();
        EXPECT_EQ(channel(0).status, c.to);
        EXPECT_EQ(display.looks[0], LookOfStatus(c.to));
        EXPECT_EQ(runLogHeads().last(),
                  QString("Ann (ann@example.org) 04/05/2026 10:00:00 USB Channel 1 ") + c.log);
        ASSERT_EQ(mail.sent.size(), 1u);
        EXPECT_EQ(mailBodies()[0], QStringList({AboutText(), "", c.mail}));
        EXPECT_TRUE(Take(port).isEmpty()); // no waveform or duty outside Start
    }
}

TEST_F(ChannelControlOperations, StopMailsOnlyARunningChannelAndAlwaysResetsIt) {
    for (int from : {Running, Paused, Held, Stopped}) {
        SCOPED_TRACE(from);
        // A fresh fixture for each status keeps the log, the mails and the port of one round out
        // of the next.
        FreshOperations f;
        FakeSerialPort& port = f.Attach(0);
        f.Open(0);
        f.channel(0).status = from;
        f.channel(0).stepIndex = 2;
        f.window.elapsed = "17";
        // Leaves only what Stop() writes for the check of the sent frequencies.
        Take(port);
        f.operations.Stop();
        // Stopping a paused, held or already stopped channel sends no mail, yet the reset, the 0
        // Hz and the log entry below happen for every status.
        EXPECT_EQ(f.mail.sent.size(), from == Running ? 1u : 0u);
        if (from == Running) {
            EXPECT_EQ(f.mailBodies()[0], QStringList({"Your remote treatment program has stopped."}));
        }
        EXPECT_EQ(f.channel(0).status, Stopped);
        // Steps count from 1, so the reset puts the channel on its first step, not on 0.
        EXPECT_EQ(f.channel(0).stepIndex, 1);
        EXPECT_EQ(Sent(port), std::vector<double>{0.0}); // 0 Hz at once
        EXPECT_EQ(f.display.elapsed, "0");               // the box shows it through the engine's display
        EXPECT_EQ(f.runLogHeads().last(), "Ann (ann@example.org) 04/05/2026 10:00:00 USB Channel 1 Stopped");
    }
}

TEST_F(ChannelControlOperations, EraseClearsAStoppedChannelAndItsFilesOnly) {
    Open(4);
    // File names count channels from 1, so channel 4 has CH5.txt.
    ASSERT_TRUE(exists("CH5.txt"));
    // Erasing a channel that is not stopped is refused outright: names, file and open box stay,
    // and the window is not even touched.
    channel(4).status = Paused;
    operations.EraseChannel();
    EXPECT_EQ(channel(4).clientNames, "Ann");
    EXPECT_TRUE(exists("CH5.txt"));
    EXPECT_EQ(engine.values.openChannel, 4);
    EXPECT_EQ(window.crossings, 0);

    channel(4).status = Stopped;
    window.notesText = "notes";
    operations.EraseChannel();
    EXPECT_TRUE(channel(4).clientNames.isEmpty());
    EXPECT_TRUE(channel(4).clientEmails.isEmpty());
    const QStringList data = fileLines("ChannelData.txt");
    ASSERT_EQ(data.size(), 2 * ChannelCount);
    EXPECT_TRUE(data[8].isEmpty());
    EXPECT_TRUE(data[9].isEmpty());
    EXPECT_TRUE(window.editorFields.steps.isEmpty());
    EXPECT_TRUE(window.names.isEmpty());
    EXPECT_TRUE(window.emails.isEmpty());
    EXPECT_TRUE(window.notesText.isEmpty());
    EXPECT_EQ(window.tips[4], texts.text(u"DefaultControlToolTipText"));
    EXPECT_FALSE(exists("CH5.txt"));
    EXPECT_FALSE(window.boxVisible);
    EXPECT_TRUE(window.controlsEnabled);
    EXPECT_EQ(engine.values.openChannel, -1);
    EXPECT_EQ(channel(4).stepCount, 2); // the step table stays

    window.crossings = 0;
    operations.EraseChannel(); // no box open
    EXPECT_EQ(window.crossings, 0);
}

TEST_F(ChannelControlOperations, CloseClearsTheClientPanelOnlyForAChannelThatIsNotStopped) {
    for (int status : {Stopped, Paused, Running, Held}) {
        SCOPED_TRACE(status);
        FreshOperations f;
        f.Open(3);
        f.channel(3).status = status;
        f.window.notesText = "notes";
        f.operations.CloseControlBox();
        // A stopped channel leaves its program, names, addresses and notes in the panel; the other
        // three statuses empty it.
        const bool clears = status != Stopped;
        EXPECT_EQ(f.window.editorFields.steps.isEmpty(), clears);
        EXPECT_EQ(f.window.names.isEmpty(), clears);
        EXPECT_EQ(f.window.emails.isEmpty(), clears);
        EXPECT_EQ(f.window.notesText.isEmpty(), clears);
        EXPECT_FALSE(f.window.boxVisible);
        EXPECT_TRUE(f.window.controlsEnabled);
        EXPECT_EQ(f.window.focused, 3);
        EXPECT_EQ(f.engine.values.openChannel, -1);
        // Closing the box only changes the window; the channel goes on with the status it had.
        EXPECT_EQ(f.channel(3).status, status);
    }
    // Set by hand to look like an open box while no channel is open, so the checks show that the
    // box is hidden in this case too.
    window.boxVisible = true;
    window.controlsEnabled = false;
    operations.CloseControlBox(); // nothing open: the box hides, no button takes the focus
    EXPECT_EQ(window.focused, -1);
    EXPECT_FALSE(window.boxVisible);
    EXPECT_TRUE(window.controlsEnabled);
    // With no channel open there is no status to go by, and the panel keeps its program.
    EXPECT_FALSE(window.editorFields.steps.isEmpty());
}

TEST_F(ChannelControlOperations, TheJumpStartsTheSelectedRowsStepAfresh) {
    window.stepRow = 1;
    channel(0).stepIndex = 2;
    operations.JumpToSelectedStep(); // no box open
    EXPECT_EQ(channel(0).stepIndex, 2);

    // The row number is the step number: row 1 takes the channel from step 2 to step 1. The
    // elapsed time and the held dwell go back to 0 with it, or the new step would start with 9 s
    // of the old one already counted.
    Open(0);
    channel(0).elapsed = 9;
    channel(0).heldDwell = 60;
    window.stepRow = 1;
    operations.JumpToSelectedStep();
    EXPECT_EQ(channel(0).stepIndex, 1);
    EXPECT_EQ(channel(0).elapsed, 0.0f);
    EXPECT_EQ(channel(0).heldDwell, 0);
}

// Every case starts at 5, so an expected 5 means that the edit was ignored. Zero is accepted and a
// negative number is not; 99999999999999 is still taken, while the number with one more 9 is
// refused.
TEST_F(ChannelControlOperations, TheElapsedEditMovesThePositionWithinItsLimits) {
    struct Case {
        const char* text;
        bool open;
        float after;
    };
    const Case cases[] = {
        {"30", true, 30.0f},
        {"0", true, 0.0f},
        {"-1", true, 5.0f},
        {"999999999999999", true, 5.0f},
        {"99999999999999", true, 99999999999999.0f},
        {"30", false, 5.0f},
    };
    Open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Only the engine's open channel changes between cases; with -1 even the valid "30" has no
        // effect.
        engine.values.openChannel = c.open ? 0 : -1;
        channel(0).elapsed = 5.0f;
        window.elapsed = c.text;
        operations.ElapsedLeft();
        EXPECT_EQ(channel(0).elapsed, c.after);
    }
}

TEST_F(ChannelControlOperations, SendEmailNeedsAddressesAndNotes) {
    struct Case {
        QString emails, notes;
        const char16_t* told; // the message key's prefix, or nullptr when the mail goes
    };
    // The addresses are checked before the notes: with both empty, the message is the one for
    // missing addresses, and only that one is shown.
    const Case cases[] = {
        {"", "notes", u"MSGBOX4"},
        {"", "", u"MSGBOX4"},
        {"ann@example.org", "", u"MSGBOX5"},
        {"ann@example.org", "a\r\nb", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emails.toStdString() + "/" + c.notes.toStdString());
        // No box is opened here: the mail is made from the addresses and notes in the window and
        // needs no open channel.
        FreshOperations f;
        f.window.emails = c.emails;
        f.window.notesText = c.notes;
        f.operations.SendEmail();
        if (c.told) {
            // The prefix names two texts, one ending in TITLE and one in TEXT; the dialog records
            // them joined by a bar.
            const QString key = QString::fromUtf16(c.told);
            EXPECT_EQ(f.dialogs.told,
                      QStringList({texts.text(key + "TITLE") + "|" + texts.text(key + "TEXT")}));
            EXPECT_TRUE(f.mail.sent.empty());
        } else {
            EXPECT_TRUE(f.dialogs.told.isEmpty());
            ASSERT_EQ(f.mail.sent.size(), 1u);
            // Unlike the mail from Start(), this one lists no programs: the notes follow the
            // opening text after two empty lines, split at their line break.
            EXPECT_EQ(f.mailBodies()[0], QStringList({AboutText(), "", "", "a", "b"}));
        }
    }
}

TEST_F(ChannelControlOperations, RefusedAddressesAreShownInANotice) {
    // The addresses are separated by commas, and the space inside the second one makes it invalid.
    // The first is still mailed, and the notice names only the refused one, on a line of its own.
    window.emails = "ann@example.org, bad @example.org";
    window.notesText = "hello";
    operations.SendEmail();
    EXPECT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(window.notices, QStringList({texts.text(u"EmailNotSentTitle") + "|" +
                                           texts.text(u"EmailRefusedText") + "\nbad @example.org"}));
}

} // namespace
} // namespace halvex::test
