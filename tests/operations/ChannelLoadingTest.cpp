// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperationsFixture.h"

#include "persistence/ChannelFiles.h"

#include <functional>
#include <optional>

namespace halvex::test {
namespace {

using ChannelLoading = OperationsFixture;

TEST_F(ChannelLoading, AStoppedChannelTakesTheEditorsProgramThroughItsFileAndOpensItsBox) {
    channel(2).clientNames = "Ann";
    channel(2).stepIndex = 2;
    channel(2).elapsed = 12.7f;
    window.fieldOptions.applyPattern = 3;
    window.notesText = "first visit";
    operations.LoadChannel(2);

    // The editor went into CH3.txt and came back from it, after the selection was emptied.
    const auto stored = ReadChannelOptionFile(dir.path(), 2, ChannelOptions());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->steps, QStringList({"727;60", "100-200;60"}));
    EXPECT_EQ(stored->notes, "first visit");
    EXPECT_EQ(window.editorFields.steps, QStringList({"727;60", "100-200;60"}));
    EXPECT_EQ(window.notesText, "first visit");

    EXPECT_EQ(window.elapsed, "12");
    EXPECT_EQ(window.clientTitle, " 3  ");
    EXPECT_EQ(display.looks[2], LookOfStatus(Stopped));
    EXPECT_EQ(channel(2).clientNames, "Ann");
    EXPECT_EQ(channel(2).clientEmails, "ann@example.org");
    EXPECT_EQ(channel(2).stepCount, 2);
    EXPECT_EQ(channel(2).applyPattern, 3);
    EXPECT_EQ(engine.values.openChannel, 2);
    EXPECT_EQ(window.boxTitle, "  Channel 3 (Ann)  ");
    EXPECT_EQ(window.boxSteps, QStringList({"727", "100 - 200"}));
    EXPECT_EQ(window.boxPrograms, QStringList({"Test pair", "Sweep"}));
    EXPECT_EQ(window.tips[2], "Test pair Sweep ");
    EXPECT_EQ(window.selectedRow, 1);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(dialogs.told.isEmpty());

    // One full entry in the run log, then the box opens over the locked window.
    const QStringList log = fileLines("Halvex.log");
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), "Ann (ann@example.org) 04/05/2026 10:00:00 USB Channel 3");
    EXPECT_TRUE(log.contains("first visit"));
    EXPECT_TRUE(log.contains("Test pair"));
    EXPECT_EQ(window.reassembled, 1);
    EXPECT_TRUE(window.boxVisible);
    EXPECT_FALSE(window.controlsEnabled);
}

// The window is a view: a load reads the editor once and shows its result once, whatever way it takes.
TEST_F(ChannelLoading, ALoadReadsTheEditorOnceAndCrossesIntoTheWindowAtMostFiveTimes) {
    struct Case {
        const char* what;
        std::function<void(FreshOperations&)> arrange;
    };
    const Case cases[] = {
        {"a stopped channel through its file", [](FreshOperations&) {}},
        {"a running channel from its own file",
         [](FreshOperations& f) {
             ASSERT_EQ(WriteChannelOptionFile(f.dir.path(), 0, f.window.editorFields),
                       ChannelFileWrite::Written);
             f.channel(0).status = Running;
         }},
        {"a file that cannot be written", [](FreshOperations& f) { QDir(f.dir.path()).mkdir("CH1.txt"); }},
        {"no program to load", [](FreshOperations& f) { f.window.setSelection({}, {}); }},
        {"new names, asked",
         [](FreshOperations& f) {
             f.channel(0).clientNames = "Bo";
             f.dialogs.answers = {true};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshOperations f;
        f.channel(0).clientNames = "Ann";
        c.arrange(f);
        f.window.crossings = 0;
        f.window.editorReadsAllowed = 1;
        f.operations.LoadChannel(0);
        EXPECT_EQ(f.window.editorReadsAllowed, 0) << "the editor is read";
        EXPECT_LE(f.window.crossings, 5);
    }
}

TEST_F(ChannelLoading, EmptyOptionFieldsGetTheirFallbacksBeforeEventsRun) {
    window.fieldOptions.repeatEachFrequency = "";
    window.fieldOptions.repeatEachSet = "0";
    window.fieldOptions.repeatProgram = "";
    window.fieldOptions.dutyCycle = "x";
    window.fieldOptions.multiplier = "-2";
    int eventsWhenShown = -1;
    window.onShowOptions = [&] { eventsWhenShown = eventsRun; };
    channel(0).clientNames = "Ann";
    operations.LoadChannel(0);

    EXPECT_EQ(eventsWhenShown, 0); // the window holds the fallbacks before a tick can run
    EXPECT_EQ(eventsRun, 1);
    EXPECT_EQ(window.fieldOptions.repeatEachFrequency, "1");
    EXPECT_EQ(window.fieldOptions.repeatEachSet, "4");
    EXPECT_EQ(window.fieldOptions.repeatProgram, "0");
    EXPECT_EQ(window.fieldOptions.dutyCycle, "50");
    EXPECT_EQ(window.fieldOptions.multiplier, "1");
    // The file keeps the fallbacks too.
    const auto stored = ReadChannelOptionFile(dir.path(), 0, ChannelOptions());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->options.repeatEachSet, "4");
}

TEST_F(ChannelLoading, TheNameQuestionGuardsAStoppedChannelWhoseNamesChanged) {
    struct Case {
        const char* what;
        QString stored, typed;
        int status;
        std::optional<bool> answer; // nothing: no question
        bool opens;
        QString tipAfter; // "" for the program names
    };
    const Case cases[] = {
        {"an empty stored name differs from a typed one", "", "Ann", Stopped, true, true, "Ann"},
        {"No leaves everything as it was", "", "Ann", Stopped, false, false, ""},
        {"the comparison is case-sensitive", "Ann", "ann", Stopped, true, true, "ann"},
        {"a running channel is not asked", "Ann", "Bob", Running, std::nullopt, true, ""},
        {"an empty field takes the stored names", "Ann", "", Stopped, std::nullopt, true, ""},
        {"the same names are not asked", "Ann", "Ann", Stopped, std::nullopt, true, ""},
        {"names are stored as the files keep them", "", "Ann \"A\"", Stopped, true, true, "Ann \"A\""},
    };
    const QString defaultTip = texts.text(u"DefaultControlToolTipText");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshOperations f;
        f.channel(0).clientNames = c.stored;
        f.channel(0).clientEmails = "stored@example.org";
        f.channel(0).status = c.status;
        f.window.names = c.typed;
        if (c.typed.isEmpty())
            f.window.emails.clear();
        if (c.answer)
            f.dialogs.answers.push_back(*c.answer);
        if (c.status != Stopped) { // a running channel runs what its file holds
            ASSERT_EQ(WriteChannelOptionFile(f.dir.path(), 0, f.window.editorFields),
                      ChannelFileWrite::Written);
        }
        f.operations.LoadChannel(0);

        EXPECT_EQ(f.dialogs.asked.size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(f.dialogs.asked.first(),
                      texts.text(u"MSGBOX8TITLE") + "|" + texts.text(u"MSGBOX8TEXT"));
        }
        EXPECT_EQ(f.engine.values.openChannel, c.opens ? 0 : -1);
        if (!c.opens) {
            EXPECT_FALSE(f.exists("CH1.txt"));
            EXPECT_EQ(f.channel(0).clientNames, c.stored);
            EXPECT_EQ(f.window.tips[0], defaultTip);
            EXPECT_TRUE(f.window.clientTitle.isEmpty());
            EXPECT_TRUE(f.window.controlsEnabled);
            EXPECT_FALSE(f.exists("Halvex.log"));
            continue;
        }
        EXPECT_EQ(f.window.tips[0], c.tipAfter.isEmpty() ? QString("Test pair Sweep ") : c.tipAfter);
        // A stopped channel keeps the names it opened with; a running one keeps its own.
        const QString kept = c.status == Stopped && !c.typed.isEmpty() ? ClientText(c.typed) : c.stored;
        EXPECT_EQ(f.channel(0).clientNames, kept);
        EXPECT_NE(kept, "Ann \"A\"");
        if (c.typed.isEmpty()) {
            EXPECT_EQ(f.window.names, c.stored);
            EXPECT_EQ(f.window.emails, "stored@example.org");
        }
    }
}

TEST_F(ChannelLoading, OptionsAreCopiedToTheChannelAndTheirFieldsRewritten) {
    struct Case {
        Waveform waveform;
        QString duty, multiplier;
        bool gate, skip;
        int channelWaveform, channelDuty;
        double channelMultiplier;
        QString dutyAfter, multiplierAfter;
    };
    // The editor's numbers come back through the channel's file, so they keep to the typed ranges
    // before the channel's own rules (whole percent, 1 to 99) take them.
    const Case cases[] = {
        {Waveform::Square, "100", "2.50", false, false, 2, 99, 2.5, "99", "2.5"},
        {Waveform::Sine, "33.9", "1", true, false, 0, 33, 1, "33", "1"},
        {Waveform::Triangle, ".5", "1e3", false, true, 1, 1, 1000, "1", "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duty.toStdString());
        FreshOperations f;
        f.channel(0).clientNames = "Ann";
        f.window.fieldOptions.waveform = c.waveform;
        f.window.fieldOptions.dutyCycle = c.duty;
        f.window.fieldOptions.multiplier = c.multiplier;
        f.window.fieldOptions.gate4Hz = c.gate;
        f.window.fieldOptions.skipDuplicates = c.skip;
        f.operations.LoadChannel(0);
        const ChannelState& s = f.channel(0);
        EXPECT_EQ(s.waveform, c.channelWaveform);
        EXPECT_EQ(s.dutyCycle, c.channelDuty);
        EXPECT_DOUBLE_EQ(double(s.multiplier), c.channelMultiplier);
        EXPECT_EQ(s.gate4Hz, c.gate);
        EXPECT_EQ(s.skipDuplicates, c.skip);
        EXPECT_EQ(f.window.fieldOptions.dutyCycle, c.dutyAfter);
        EXPECT_EQ(f.window.fieldOptions.multiplier, c.multiplierAfter);
    }
}

TEST_F(ChannelLoading, WithABoxOpenOrAChannelRunningOnlyTheChannelsOwnFileIsRead) {
    // CH2.txt holds the program the channel runs; the editor holds another one.
    FakeChannelWindow stored;
    stored.names = "Bob";
    stored.editorFields.setNames = QStringList{"Stored"};
    stored.editorFields.steps = QStringList{"5;1", "6;1", "7;1"};
    stored.fieldOptions.multiplier = "-3";
    stored.fieldOptions.applyPattern = 2;
    ASSERT_EQ(WriteChannelOptionFile(dir.path(), 1, stored.editorFields), ChannelFileWrite::Written);
    const QStringList file = fileLines("CH2.txt");

    struct Case {
        const char* what;
        bool boxOpen;
        int status;
    };
    for (const Case& c :
         {Case{"another box is open", true, Stopped}, Case{"the channel runs", false, Running}}) {
        SCOPED_TRACE(c.what);
        channel(1).clientNames = "Bob";
        channel(1).status = c.status;
        window.names = "Bob";
        window.boxVisible = c.boxOpen;
        operations.LoadChannel(1);
        EXPECT_EQ(fileLines("CH2.txt"), file);
        EXPECT_EQ(window.editorFields.setNames, QStringList({"Stored"}));
        EXPECT_EQ(window.boxSteps, QStringList({"5", "6", "7"}));
        EXPECT_EQ(channel(1).stepCount, 3);
        EXPECT_EQ(channel(1).status, c.status);
        EXPECT_EQ(channel(1).applyPattern, 2);
        // A negative multiplier read from the file runs and shows as 1, the least the field takes.
        EXPECT_DOUBLE_EQ(double(channel(1).multiplier), 1.0);
        EXPECT_EQ(window.fieldOptions.multiplier, "1");
        EXPECT_EQ(channel(1).clientNames, "Bob");
        window.editorFields.setNames = QStringList{"Editor"};
        window.editorFields.steps = QStringList{"9;1"};
    }
}

// A channel file edited by hand: its option numbers keep to the ranges typed ones are held to, so the
// generator gets no frequency or duty cycle that the operator could not have typed.
TEST_F(ChannelLoading, OptionNumbersFromAChannelFileKeepToTheRangesOfTypedOnes) {
    struct Case {
        const char* multiplier;
        const char* duty;
        QList<QByteArray> sent; // at Start and on the first tick
        const char* multiplierShown;
        const char* dutyShown;
    };
    const Case cases[] = {
        {"1e300", "150", {"bw2\n", "bd99\n", "bf726999927300\n"}, "9999999", "99"},
        {"9999999999999999999", "0", {"bw2\n", "bd1\n", "bf726999927300\n"}, "9999999", "1"},
        {"0.5", "100", {"bw2\n", "bd99\n", "bf000072700\n"}, "1", "99"},
        {"2.50", "33.9", {"bw2\n", "bd33\n", "bf000181750\n"}, "2.5", "33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        FreshOperations f;
        FakeSerialPort& port = f.Attach(0);
        FakeChannelWindow file;
        file.names = "Ann";
        file.editorFields.setNames = QStringList{"Stored"};
        file.editorFields.steps = QStringList{"727;60"};
        file.fieldOptions.multiplier = c.multiplier;
        file.fieldOptions.dutyCycle = c.duty;
        file.fieldOptions.repeatEachFrequency = "1e300";
        file.fieldOptions.repeatEachSet = "0";
        file.fieldOptions.repeatProgram = "-5";
        ASSERT_EQ(WriteChannelOptionFile(f.dir.path(), 0, file.editorFields), ChannelFileWrite::Written);
        f.window.setSelection({}, {}); // the editor is empty: the file is read as it stands
        f.channel(0).clientNames = "Ann";
        f.operations.LoadChannel(0);
        ASSERT_EQ(f.engine.values.openChannel, 0);

        EXPECT_EQ(f.window.fieldOptions.multiplier, c.multiplierShown);
        EXPECT_EQ(f.window.fieldOptions.dutyCycle, c.dutyShown);
        EXPECT_EQ(f.window.fieldOptions.repeatEachFrequency, "9999999");
        EXPECT_EQ(f.window.fieldOptions.repeatEachSet, "1");
        EXPECT_EQ(f.window.fieldOptions.repeatProgram, "0");
        EXPECT_EQ(f.window.names, "Ann") << "a text without a range is read as it stands";

        port.writes.clear();
        f.operations.Start();
        f.engine.Tick();
        EXPECT_EQ(port.writes, c.sent);
        EXPECT_EQ(f.channel(0).repeatProgram, "0");
    }
}

// What a button's tooltip stands for is kept by the operations, not read back from the button, which
// shows more than its own text (the channel's state in words under it): a button that shows the default
// text takes the programs at the channel's first load, whatever the window's tooltip reads.
TEST_F(ChannelLoading, TheDefaultTooltipGivesWayToTheProgramsWhateverTheButtonShows) {
    window.tips[0] = texts.text(u"DefaultControlToolTipText") + "\nStopped";
    channel(0).clientNames = "Ann";
    operations.LoadChannel(0);
    EXPECT_EQ(window.tips[0], "Test pair Sweep ");
}

// A language's words for the channel buttons replace what every tooltip stood for, the default text
// too: the next load keeps them. Erase Channel gives the default text back, which the load after it
// replaces by the programs.
TEST_F(ChannelLoading, ALanguagesButtonWordsStayUntilEraseGivesTheDefaultBack) {
    channel(0).clientNames = "Ann";
    operations.toolTips().LanguageText("Kanal");
    EXPECT_EQ(operations.toolTips().text(0), "Kanal");
    operations.LoadChannel(0);
    ASSERT_EQ(engine.values.openChannel, 0);
    EXPECT_EQ(operations.toolTips().text(0), "Kanal") << "kept by the load";

    operations.EraseChannel();
    EXPECT_EQ(window.tips[0], texts.text(u"DefaultControlToolTipText"));
    window.setSelection({"Test pair", "Sweep"}, {"727;60", "100-200;60"});
    operations.LoadChannel(0);
    EXPECT_EQ(window.tips[0], "Test pair Sweep ");
    EXPECT_EQ(operations.toolTips().text(0), "Test pair Sweep ");
}

TEST_F(ChannelLoading, AnEmptySelectionOpensTheStoredProgramOrTellsThatNoneIsLoaded) {
    window.setSelection({}, {});
    channel(0).clientNames = "Ann";
    operations.LoadChannel(0);
    EXPECT_EQ(dialogs.told, QStringList({texts.text(u"MSGBOX9TITLE") + "|" + texts.text(u"MSGBOX9TEXT")}));
    EXPECT_FALSE(exists("CH1.txt"));
    EXPECT_EQ(engine.values.openChannel, -1);
    EXPECT_EQ(channel(0).stepCount, 0);
    EXPECT_FALSE(window.boxVisible);
    EXPECT_TRUE(window.controlsEnabled);
    EXPECT_FALSE(exists("Halvex.log"));
    EXPECT_EQ(window.tips[0], texts.text(u"DefaultControlToolTipText"));

    // With a file, the empty editor leaves the file as it is and the stored program opens.
    FakeChannelWindow stored;
    stored.names = "Ann";
    stored.editorFields.setNames = QStringList{"Stored"};
    stored.editorFields.steps = QStringList{"5;1"};
    ASSERT_EQ(WriteChannelOptionFile(dir.path(), 0, stored.editorFields), ChannelFileWrite::Written);
    dialogs.told.clear();
    operations.LoadChannel(0);
    EXPECT_TRUE(dialogs.told.isEmpty());
    EXPECT_EQ(engine.values.openChannel, 0);
    EXPECT_EQ(window.boxSteps, QStringList({"5"}));
    EXPECT_EQ(window.tips[0], "Stored ");
}

TEST_F(ChannelLoading, AFileThatCannotBeWrittenIsToldAndTheEditorsProgramRuns) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("CH1.txt")); // a folder in the file's place
    channel(0).clientNames = "Ann";
    OperationsLogCapture log;
    operations.LoadChannel(0);
    EXPECT_EQ(log.lines, QStringList({"the option file of channel 1 could not be written"}));
    ASSERT_EQ(dialogs.told.size(), 1);
    EXPECT_TRUE(dialogs.told.first().startsWith(texts.text(u"ChannelFileNotWrittenTitle") + "|" +
                                                texts.text(u"ChannelFileNotWrittenText") + "\n\n"));
    EXPECT_TRUE(dialogs.told.first().endsWith(QDir::toNativeSeparators(path("CH1.txt"))));
    EXPECT_EQ(window.editorFields.steps, QStringList({"727;60", "100-200;60"}))
        << "the editor's program stays";
    EXPECT_EQ(channel(0).stepCount, 2);
    EXPECT_EQ(engine.values.openChannel, 0);
}

TEST_F(ChannelLoading, TheBoxCaptionNamesTheClientUnlessTheNamesAreEmptyOrTheWordNames) {
    // Only the exact word "Names" is treated like an empty name; the lower-case spelling counts as
    // a client's name and is shown.
    const std::pair<QString, QString> cases[] = {
        {"", "  Channel 127 "},
        {"Names", "  Channel 127 "},
        {"names", "  Channel 127 (names)  "},
        {"Ann", "  Channel 127 (Ann)  "},
    };
    for (const auto& [names, caption] : cases) {
        channel(126).clientNames = names;
        // The field and the channel get the same text, so no name question stands between the load
        // and the caption.
        window.names = names;
        operations.LoadChannel(126);
        EXPECT_EQ(window.boxTitle, caption) << names.toStdString();
    }
}

TEST_F(ChannelLoading, TheSelectedRowIsTheStepBeforeTheCurrentOne) {
    // Steps count from 1 and rows from 0, so step 2 selects row 1. Step 0, before the program has
    // begun, would give row -1 and is held at row 0.
    for (const auto& [stepIndex, row] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 1}}) {
        channel(0).clientNames = "Ann";
        channel(0).stepIndex = stepIndex;
        operations.LoadChannel(0);
        EXPECT_EQ(window.selectedRow, row) << stepIndex;
        EXPECT_EQ(channel(0).stepIndex, stepIndex); // loading keeps the position
    }
}

TEST_F(ChannelLoading, AChannelOutsideTheBankIsIgnored) {
    for (int index : {-1, ChannelCount}) {
        operations.LoadChannel(index);
        EXPECT_EQ(window.crossings, 0);
        EXPECT_EQ(engine.values.openChannel, -1);
    }
}

} // namespace
} // namespace halvex::test
