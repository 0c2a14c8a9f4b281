// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFixture.h"

#include "i18n/LanguageTable.h"
#include "operations/GeneratorNotices.h"
#include "support/Clock.h"
#include "support/TextFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>

namespace halvex::test {
namespace {

// Drives GeneratorNotices against a view that records what it is shown, and compares the channel
// notes, device lines, notice text and run log with the expected words. Pull and PlugBack set the
// bank's mark first and report the change second, so the bank already holds the new state when the
// notices hear of it. The fixture's temporary folder receives Halvex.log, and its fixed clock
// makes the log lines comparable word for word.
class RecordingNoticeView : public GeneratorNoticeView {
public:
    // Keeps the latest note per channel: an empty string means the note was taken away, while a
    // channel that was not told has no entry.
    void setChannelNote(int channel, const QString& note) override { notes[channel] = note; }
    void addDeviceLine(const QString& line, const QString& why) override { lines.append(line + u'|' + why); }
    void showGeneratorNotice(const QString& title, const QString& text) override {
        ++shown;
        noticeTitle = title;
        noticeText = text;
    }
    std::map<int, QString> notes;
    QStringList lines;
    int shown = 0;
    QString noticeTitle, noticeText;
};

class Notices : public ::testing::Test {
protected:
    Notices() {
        engine.channels[4].clientNames = "Ann Lee";
        engine.channels[4].clientEmails = "ann@example.org";
    }
    QStringList Log() const { return ReadTextLines(dir.filePath("Halvex.log")).lines; }
    // The generator watch marks the bank, then has the change told.
    void Pull(int channel, const QString& why) {
        bank.setGeneratorGone(channel, true);
        notices.generatorGone(channel, why);
    }
    void PlugBack(int channel) {
        bank.setGeneratorGone(channel, false);
        notices.generatorBack(channel);
    }

    ApplyTable apply;
    GeneratorBank bank;
    ChannelEngine engine{bank, apply};
    LanguageTable texts;
    RecordingNoticeView view;
    QTemporaryDir dir;
    FixedClock clock{{}, "24/12/2026", "09:15:00"};
    // Stands last because it is built from the engine, texts, view, folder and clock, which must
    // be constructed before it.
    GeneratorNotices notices{engine, texts, view, dir.path(), clock};
};

TEST_F(Notices, AGeneratorThatGoesAndComesBackIsToldEveryWay) {
    Pull(4, "device gone from /dev/ttyUSB4: hung up");
    EXPECT_EQ(view.notes[4], "Channel 5: generator not connected");
    EXPECT_EQ(view.lines,
              QStringList{"Channel 5: generator not connected|device gone from /dev/ttyUSB4: hung up"});
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(view.noticeTitle, "Generators");
    EXPECT_EQ(view.noticeText,
              "A generator was unplugged or plugged back in. A channel without its generator goes "
              "on with its program; the generator is brought up to date as soon as it is back."
              "\n\nChannel 5: generator not connected");

    PlugBack(4);
    EXPECT_EQ(view.notes[4], "");
    // Coming back has no reason to give, so the joined line ends at the bar. Device lines add up:
    // the first one stays at index 0.
    EXPECT_EQ(view.lines.value(1), "Channel 5: generator connected again|");
    EXPECT_EQ(view.lines.size(), 2);
    EXPECT_EQ(view.shown, 2);
    EXPECT_TRUE(view.noticeText.endsWith(
        "\n\nChannel 5: generator not connected\nChannel 5: generator connected again"));

    // The run log names the channel's own client, not whoever the window shows.
    EXPECT_EQ(
        Log(),
        (QStringList{"Ann Lee (ann@example.org) 24/12/2026 09:15:00 USB Channel 5 Generator disconnected",
                     "Ann Lee (ann@example.org) 24/12/2026 09:15:00 USB Channel 5 Generator reconnected"}));
}

TEST_F(Notices, AClosedNoticeStartsAfreshAndNotesFollowTheLanguage) {
    Pull(0, "x");
    Pull(1, "y");
    EXPECT_TRUE(view.noticeText.endsWith(
        "\n\nChannel 1: generator not connected\nChannel 2: generator not connected"));
    notices.NoticeClosed();
    PlugBack(1);
    // "back." ends the introduction, so matching from there proves that the two lines told before
    // the notice was closed are gone.
    EXPECT_TRUE(view.noticeText.endsWith("back.\n\nChannel 2: generator connected again"))
        << view.noticeText.toStdString();

    texts.setText(u"MSG15", "Kanal");
    texts.setText(u"GeneratorGoneText", "Generator nicht verbunden");
    notices.retranslate();
    EXPECT_EQ(view.notes[0], "Kanal 1: Generator nicht verbunden");
    // Checked before the next line, because operator[] would create a missing entry as an empty
    // string and hide that no note was set.
    EXPECT_EQ(view.notes.count(1), 1u);
    EXPECT_EQ(view.notes[1], "") << "a channel that is back keeps no note";
}

} // namespace
} // namespace halvex::test
