// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BankOverviewWindow.h"
#include "database/ApplyTable.h"
#include "engine/ChannelControl.h"
#include "engine/ChannelEngine.h"
#include "generator/FakeSerialPort.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageFile.h"
#include "i18n/LanguageList.h"
#include "i18n/LanguageTable.h"
#include "support/TextFile.h"
#include "ui/ProgramGraphView.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace halvex::test {
namespace {

// The overview, shown offscreen, over a bank whose generators hang on channels 3, 6 and 9 (indices 8,
// 2 and 5 given in that order), with clients whose names differ in letter case.
class OverviewWindow : public ::testing::Test {
public:
    // Gives each of the three channels a port, a client, a last sent frequency and a program of
    // one step at that same frequency for 60 seconds. The channels are out of order so that sorted
    // rows cannot come about by chance.
    OverviewWindow() {
        BuildApplyTable(apply);
        const struct {
            int channel;
            const char* client;
            const char* program;
            double sent;
        } channels[] = {{8, "Bob", "1000;60", 1000}, {2, "ann", "200;60", 200}, {5, "Carl", "5000;60", 5000}};
        for (const auto& k : channels) {
            bank.setPort(k.channel,
                         std::make_unique<FakeSerialPort>(QStringLiteral("Prolific USB-to-Serial Comm Port")),
                         DdsGeneratorModel());
            ChannelState& c = engine.channels[std::size_t(k.channel)];
            c.GeneratorPresent = true;
            c.clientNames = k.client;
            c.lastSentFrequency = k.sent;
            LoadStepTable(engine, k.channel, {k.program});
        }
    }

    // The window is shown here and not in the constructor because a fatal assertion returns from
    // its function, which a constructor does not allow. The mouse clicks and widths tested later
    // need a window that is really exposed.
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QTableView* table() const { return window.table(); }
    // Reads through the view's own model, so a row number means the row as it stands on the screen
    // after sorting, not the channel's place in the engine.
    QString cell(int row, int column) const { return table()->model()->index(row, column).data().toString(); }
    QStringList column(int column) const {
        QStringList texts;
        for (int row = 0; row < table()->model()->rowCount(); ++row)
            texts << cell(row, column);
        return texts;
    }

    // The order of these members matters: the engine is built from the bank and the Apply table,
    // and the window from the engine and the texts. Each must come after what it is built from,
    // and destruction then runs the other way round.
    ApplyTable apply;
    GeneratorBank bank;
    ChannelEngine engine{bank, apply};
    LanguageTable texts;
    BankOverviewWindow window{engine, texts};
};

// Whatever the order of the rows, Return and a double-click open the channel of the row they are on.
TEST_F(OverviewWindow, ARowOpensItsOwnChannelInEveryOrder) {
    QSignalSpy chosen(&window, &BankOverviewWindow::channelChosen);
    // Sorts by way of the header's indicator, the same path that a click on a column title takes.
    auto sortBy = [&](int column, Qt::SortOrder order) {
        table()->horizontalHeader()->setSortIndicator(column, order);
    };
    // Before any sorting the rows stand by channel number, although the fixture set the channels
    // up as 9, 3, 6.
    EXPECT_EQ(column(BankOverviewModel::ChannelColumn), QStringList({"3", "6", "9"}));

    sortBy(BankOverviewModel::ClientColumn, Qt::AscendingOrder);
    // A plain comparison of characters would put "ann" last, since capitals come before small
    // letters.
    EXPECT_EQ(column(BankOverviewModel::ClientColumn), QStringList({"ann", "Bob", "Carl"}))
        << "without regard to letter case";
    sortBy(BankOverviewModel::ClientColumn, Qt::DescendingOrder);
    EXPECT_EQ(column(BankOverviewModel::ClientColumn), QStringList({"Carl", "Bob", "ann"}));

    // The channel expected is the engine's index, one less than the number shown. Sorted by client
    // downwards, row 0 is Carl on channel 6, hence 5; sorted by frequency upwards, row 0 is the
    // one at 200 Hz on channel 3, hence 2.
    const struct {
        int sortColumn;
        Qt::SortOrder order;
        int row;
        bool doubleClick;
        int channel;
    } cases[] = {
        {BankOverviewModel::ClientColumn, Qt::DescendingOrder, 0, false, 5},
        {BankOverviewModel::ClientColumn, Qt::DescendingOrder, 2, true, 2},
        {BankOverviewModel::ClientColumn, Qt::AscendingOrder, 1, true, 8},
        {BankOverviewModel::ChannelColumn, Qt::DescendingOrder, 0, false, 8},
        {BankOverviewModel::ChannelColumn, Qt::AscendingOrder, 1, false, 5},
        {BankOverviewModel::FrequencyColumn, Qt::AscendingOrder, 0, true, 2},
    };
    for (const auto& k : cases) {
        sortBy(k.sortColumn, k.order);
        // The refresh keeps the order while the rows' cells change.
        window.Refresh();
        // The index is fetched after the sort and the refresh, because either may change what
        // stands in a row. It lies in the step column, which no case sorts by, so the row alone
        // has to decide the channel.
        const QModelIndex index = table()->model()->index(k.row, BankOverviewModel::StepColumn);
        table()->setCurrentIndex(index);
        // Drops what earlier cases left, so that the count below covers this one key press or
        // double-click.
        chosen.clear();
        if (k.doubleClick) {
            // A double-click reaches the view as a press and release, then a double-click event.
            const QPoint at = table()->visualRect(index).center();
            QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::keyClick(table(), Qt::Key_Return);
        }
        // Fatal, because the next line reads the first signal and there must be one. The
        // double-click case also sends a single click first, which must not open the channel a
        // second time.
        ASSERT_EQ(chosen.size(), 1) << k.sortColumn << ' ' << k.row;
        EXPECT_EQ(chosen[0][0].toInt(), k.channel) << k.sortColumn << ' ' << k.row;
    }
}

// Each column's title, where its cells stand, what they say and what they sort by, for one running
// channel and one that repeats.
TEST(OverviewColumns, EachColumnHasItsTitleAlignmentTextAndSortValue) {
    // The model is tested without a window or an engine, on rows filled in by hand and the texts a
    // fresh language table holds.
    const LanguageTable texts;
    BankOverviewModel model(texts);
    OverviewRow running;
    // The channel is an index and shows as 5, whereas the step below is shown as it stands, 2 of
    // 7.
    running.channel = 4;
    running.clients = "Dana Example";
    running.status = Running;
    running.step = 2;
    running.steps = 7;
    running.hertz = 727.5;
    // 3723.9 seconds show as 1:02:03, which is 3600 + 120 + 3 with the fraction dropped, while the
    // sort value keeps the fraction.
    running.secondsLeft = 3723.9;
    running.applyPattern = 1;
    // A copy that differs only in channel, repetition and connection, so every other difference
    // between the two expected rows comes from these.
    OverviewRow repeating = running;
    repeating.channel = 9;
    repeating.repeats = true;
    repeating.connected = false;
    // A fixed time of day makes the end predictable: 10:00:00 plus 1:02:03 is 11:02:03.
    const QDateTime now(QDate(2024, 5, 6), QTime(10, 0, 0));
    model.setRows({running, repeating}, now);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    // A repeating program has no end, so it sorts behind every finite time, even though its time
    // left is still shown as 1:02:03.
    const double never = std::numeric_limits<double>::max();
    // Text and sort value are separate: clients sort in small letters, times by their seconds, and
    // a generator that is not connected sorts as -1, below any real frequency.
    const struct {
        const char* title;
        Qt::Alignment alignment;
        const char* text;
        QVariant sort;
        const char* repeatingText;
        QVariant repeatingSort;
    } columns[] = {
        {"Channel", right, "5", 5, "10", 10},
        {"Client", left, "Dana Example", "dana example", "Dana Example", "dana example"},
        {"Status", left, "Running", int(Running), "Running", int(Running)},
        {"Step", right, "2 / 7", 2, "2 / 7", 2},
        {"Frequency (Hz)", right, "727.5", 727.5, "not connected", -1.0},
        {"Time left", right, "1:02:03", 3723.9, "1:02:03", never},
        {"Ends at", right, "11:02:03", 3723.9, "repeats", never},
        {"Apply", left, "+-.02% Feathering", "+-.02% Feathering", "+-.02% Feathering", "+-.02% Feathering"},
    };
    // Must be fatal, since the loop uses the model's column number as an index into the table of
    // expectations.
    ASSERT_EQ(model.columnCount(), int(std::size(columns)));
    for (int c = 0; c < model.columnCount(); ++c) {
        const auto& k = columns[c];
        EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), k.title) << c;
        for (int row : {0, 1}) {
            const QModelIndex cell = model.index(row, c);
            EXPECT_EQ(cell.data(Qt::TextAlignmentRole).toInt(), int(k.alignment)) << k.title;
            EXPECT_EQ(cell.data().toString(), row == 0 ? k.text : k.repeatingText) << k.title << ' ' << row;
            EXPECT_EQ(cell.data(Qt::UserRole), row == 0 ? k.sort : k.repeatingSort) << k.title << ' ' << row;
            // Only the status is painted in the channel button's colour.
            EXPECT_EQ(cell.data(Qt::BackgroundRole).isValid(), c == 2) << k.title;
        }
    }
}

// Tried from both widgets, because the one with the focus gets the key first and could keep it to
// itself. Each pass shows the window again, as the pass before has closed it.
TEST_F(OverviewWindow, EscClosesIt) {
    for (QWidget* focus : std::initializer_list<QWidget*>{window.filterField(), table()}) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible()) << focus->objectName().toStdString();
    }
}

// A gated channel's frequency says it is gated, a pulled generator's that it is not connected; the
// frequency column holds those words in every shipped language however late they turn up.
TEST_F(OverviewWindow, TheFrequencySaysGatedOrNotConnectedWithinItsColumn) {
    ChannelState& gated = engine.channels[2];
    // Brings up the longest texts: with the multiplier, 200 * 40000 makes 8000000 on channel 3,
    // while channel 9 loses its generator.
    auto turnUp = [&] {
        gated.status = Running;
        gated.gate4Hz = true;
        gated.stepIndex = 1;
        gated.multiplier = 40000; // 200 Hz: the highest frequency an Apply pattern may lift to
        bank.setGeneratorGone(8, true);
        engine.channels[8].lastSentFrequency = 6000; // sent before the pull; it never arrived
        window.Refresh();
    };
    // Takes the gated and unconnected states away again, so that under each language the long
    // words appear only after the window has taken the language over.
    auto settle = [&] {
        gated.status = Stopped;
        bank.setGeneratorGone(8, false);
        window.Refresh();
    };
    const int frequency = BankOverviewModel::FrequencyColumn;

    turnUp();
    EXPECT_EQ(column(frequency), QStringList({"8000000 (gated)", "5000", "not connected"}));
    table()->horizontalHeader()->setSortIndicator(frequency, Qt::AscendingOrder);
    // The order goes by value and not by text: not connected, 5000, 8000000. As text, "5000" would
    // come before "8000000 (gated)" too, but "not connected" would come last.
    EXPECT_EQ(column(BankOverviewModel::ChannelColumn), QStringList({"9", "6", "3"}))
        << "nothing reaches a pulled generator: it sorts first";
    // Back to channel order, since the loop below takes row 0 for channel 3 and row 2 for channel
    // 9.
    table()->horizontalHeader()->setSortIndicator(BankOverviewModel::ChannelColumn, Qt::AscendingOrder);

    for (const LanguageRow& language : LanguageRows()) {
        settle();
        const QString path =
            QDir(QStringLiteral(HALVEX_LANGUAGES_DIR)).filePath(QString::fromLatin1(language.fileName));
        const TextFileContent file = ReadTextLines(path);
        // Without this stop, an unreadable file would leave the previous language's texts in place
        // and the width check would pass for the wrong language.
        ASSERT_FALSE(file.lines.isEmpty()) << path.toStdString();
        ApplyTableTexts(ParseLanguageFile(file.lines), texts);
        window.setLanguage();
        turnUp();
        EXPECT_EQ(cell(0, frequency),
                  texts.text(u"OverviewGatedText").replace(QStringLiteral("%1"), QStringLiteral("8000000")));
        EXPECT_EQ(cell(2, frequency), texts.text(u"OverviewNotConnectedText"));
        // What the cells' delegate asks for, margins included.
        const QAbstractItemView* view = table();
        // Asked through the base class because QTableView makes its own override protected.
        EXPECT_LE(view->sizeHintForColumn(frequency), table()->columnWidth(frequency)) << language.fileName;
    }
}

TEST_F(OverviewWindow, TheGraphNamesTheProgramsEndsAndForgetsAnErasedProgram) {
    ProgramGraphView* graph = window.graph();
    ChannelState& c = engine.channels[5];
    // Replaces the fixture's single step with two, so that the graph has a low and a high value to
    // name.
    LoadStepTable(engine, 5, {"1000;60", "5000;60"});
    c.gate4Hz = true;
    c.applyPattern = 3;
    graph->setChannel(5);
    QStringList names;
    for (const auto& label : graph->ValueLabels())
        names << label.text;
    EXPECT_EQ(names, QStringList({"1000", "5000"}));
    EXPECT_EQ(graph->HeadText(),
              QStringLiteral("Channel 6   4 Hz gate   Apply: ") + ApplyPatternNames().value(3));
    EXPECT_EQ(graph->graph().steps().size(), 2u);
    // A long name gets the room it needs beside the plot.
    LoadStepTable(engine, 5, {"123456.789;60", "7.83;60"});
    const std::vector<ProgramGraphView::ValueLabel> labels = graph->ValueLabels();
    // The labels run from the lowest value to the highest, so the last one is 123456.789 although
    // the program begins with it.
    ASSERT_EQ(labels.back().text, "123456.789");
    // The text has to be narrower than the space left of the plot, which therefore has to grow
    // with the longest label.
    EXPECT_LT(graph->fontMetrics().horizontalAdvance(labels.back().text), graph->plotArea().left());

    // Only the flag changes, with no new setChannel and no refresh, so the graph has to look at
    // the channel's state each time it is asked. The gate and the Apply pattern are still set, yet
    // the heading drops them along with the program.
    c.programErased = true;
    EXPECT_TRUE(graph->graph().steps().empty()) << "the picture drawn before is not kept";
    EXPECT_TRUE(graph->ValueLabels().empty());
    EXPECT_EQ(graph->HeadText(), "Channel 6");
}

} // namespace
} // namespace halvex::test
