// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BankLines.h"
#include "CoreApplication.h"
#include "GeneratorBankSim.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "engine/GeneratorDiscovery.h"
#include "generator/GeneratorBank.h"
#include "generator/PortMap.h"
#include "generator/QtSerialPort.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace halvex::test {

// Gives the integration tests a bank to drive: simulated generators on pseudo-terminals, a port
// map written to a temporary folder, and an engine whose channels discovery fills through the
// serial code. Two stubs take the place of the program's windows: one fails the test on any
// question, the other records the devices and the lost and returned channels that discovery
// reports. A test calls OpenBank, or takes the same steps with its own map or port class, then
// ticks the engine and pumps events between ticks.
class NoDialogs : public Dialogs {
public:
    void tell(const QString&, const QString&) override {}
    bool ask(const QString& text, const QString&) override {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
};

class NoView : public DiscoveryView {
public:
    void setSearchProgress(const QString&) override {}
    void addDeviceName(const QString& name) override { devices.append(name); }
    void setGeneratorCount(const QString&) override {}
    void setChannelVisible(int, bool) override {}
    void generatorGone(int channel, const QString&) override { gone.append(channel); }
    // The channel is recorded before the hook runs, so a hook that reads `back` already finds it
    // there. The hook may be left empty.
    void generatorBack(int channel) override {
        back.append(channel);
        if (onBack)
            onBack(channel);
    }
    QStringList devices;
    QList<int> gone, back;
    std::function<void(int)> onBack;
};

// A simulated bank on pseudo-terminals, found by the real discovery through the real serial code.
class BankFixture : public ::testing::Test {
public:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    // Opens the bank's ports, maps them in a fresh working folder and lets discovery find them.
    void OpenBank(const QList<int>& ports) {
        QString error;
        ASSERT_TRUE(sim.open(ports, &error)) << error.toStdString();
        ASSERT_TRUE(sim.writePortMap(dir.path(), &error)) << error.toStdString();
        BuildApplyTable(*apply);
        const PortMap map = PortMap::Load(dir.path());
        // The factory is kept beyond this call, so it holds its own copy of the map rather than a
        // reference to the local one.
        discovery = std::make_unique<GeneratorDiscovery>(
            engine, [map] { return std::make_unique<QtSerialPort>(map); }, texts, dialogs, view);
        discovery->ScanForGenerators(QString::number(ports.size()));
        ASSERT_EQ(discovery->GeneratorsFound(), ports.size()) << view.devices.join('\n').toStdString();
    }

    QStringList Received(int port, qint64 atLeast) { return ReceivedTexts(sim, port, atLeast); }

    // Handles what is pending for at most about 5 ms, and returns at once when nothing is.
    static void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

    QTemporaryDir dir;
    GeneratorBankSim sim;
    std::unique_ptr<ApplyTable> apply = std::make_unique<ApplyTable>();
    GeneratorBank bank;
    // Built from the bank and the table, so both must be declared above it.
    ChannelEngine engine{bank, *apply};
    LanguageTable texts;
    NoDialogs dialogs;
    NoView view;
    // Declared last and so destroyed first, while the engine, texts, dialogs and view it was given
    // still exist.
    std::unique_ptr<GeneratorDiscovery> discovery;
};

} // namespace halvex::test
