// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/ApplyTable.h"
#include "engine/ChannelDisplay.h"
#include "engine/ChannelEngine.h"
#include "generator/FakeSerialPort.h"
#include "generator/GeneratorBank.h"

#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace halvex::test {

// Records what the engine shows, so tests can look at captions, colours and selections.
class RecordingDisplay : public ChannelDisplay {
public:
    void setChannelCaption(int channel, const QString& caption) override {
        captions[channel] = caption;
        if (onCaption)
            onCaption();
    }
    void setChannelColour(int channel, Rgb colour) override { colours[channel] = colour; }
    void selectStepRow(int row) override { selectedRows.push_back(row); }
    void setElapsedText(const QString& text) override { elapsed = text; }
    void setTimerConflicts(const QString& text) override { timerConflicts = text; }
    void setWriteConflicts(const QString& text) override { writeConflicts = text; }
    void paintChannelStatus(int channel, const StatusLook& look) override {
        looks[channel] = look;
        colours[channel] = look.colour;
    }

    QMap<int, QString> captions;
    QMap<int, Rgb> colours;
    QMap<int, StatusLook> looks;
    std::vector<int> selectedRows;
    QString elapsed, timerConflicts, writeConflicts;
    std::function<void()> onCaption;
};

// An engine with fake ports, a built Apply table and a recording display.
class EngineFixture : public ::testing::Test {
public:
    EngineFixture() { BuildApplyTable(apply); }

    ChannelState& channel(int index) { return engine.channels[std::size_t(index)]; }

    // Gives a channel a generator on a fake port; `e` is the fixture's engine or a fresh one of a table
    // case on the same bank.
    FakeSerialPort& AttachTo(ChannelEngine& e, int index) {
        auto port = std::make_unique<FakeSerialPort>(QStringLiteral("Prolific USB-to-Serial Comm Port"));
        FakeSerialPort& raw = *port;
        bank.setPort(index, std::move(port), DdsGeneratorModel());
        e.channels[std::size_t(index)].GeneratorPresent = true;
        return raw;
    }
    FakeSerialPort& Attach(int index) { return AttachTo(engine, index); }

    // Loads a program and sets the channel running, as Start would.
    static void RunOn(ChannelState& c, const QStringList& lines, const QString& repeat = QStringLiteral("1"),
                      int pattern = 0) {
        c.steps.load(lines);
        c.stepCount = int(lines.size());
        c.applyPattern = std::int16_t(pattern);
        c.repeatProgram = repeat;
        c.status = Running;
    }
    void Run(int index, const QStringList& lines, const QString& repeat = QStringLiteral("1"),
             int pattern = 0) {
        RunOn(channel(index), lines, repeat, pattern);
    }

    // The frequencies a port received since the last call, in Hz.
    static std::vector<double> Sent(FakeSerialPort& port) {
        std::vector<double> hz;
        for (const QByteArray& line : port.writes) {
            EXPECT_TRUE(line.startsWith("bf") && line.endsWith('\n')) << line.constData();
            hz.push_back(line.mid(2, line.size() - 3).toDouble() / 100.0);
        }
        port.writes.clear();
        return hz;
    }

    ApplyTable apply;
    GeneratorBank bank;
    RecordingDisplay display;
    ChannelEngine engine{bank, apply, &display};
};

} // namespace halvex::test
