// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDialogs.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "engine/GeneratorDiscovery.h"
#include "generator/FakeSerialPort.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "operations/PortOperations.h"

#include <gtest/gtest.h>

namespace halvex::test {
namespace {

// Port 3 carries a generator; every other port is empty.
class BankPort : public FakeSerialPort {
public:
    QString description() override {
        return portNumber() == 3 ? QStringLiteral("Prolific USB-to-Serial Comm Port") : QString();
    }
};

// The Advanced menu, the splash and the search's view in one journal of what the operator sees.
class PortsJournal : public DiscoveryView, public PortsView {
public:
    void setSearchProgress(const QString&) override {}
    void addDeviceName(const QString&) override {}
    void setGeneratorCount(const QString& text) override { journal.append("found: " + text); }
    void setChannelVisible(int, bool) override {}
    void setRescanEnabled(bool enabled) override { journal.append(enabled ? "rescan on" : "rescan off"); }
    void setIdentifyEnabled(bool enabled) override {
        journal.append(enabled ? "identify on" : "identify off");
    }
    void showSplash(const QString& status) override { journal.append("splash: " + status); }
    void hideSplash() override { journal.append("splash hidden"); }
    QString generatorCountText() const override { return countText; }

    QString countText = "1";
    QStringList journal;
};

class PortButtons : public ::testing::Test {
protected:
    PortButtons() {
        dialogs.onTell = [this] { view.journal.append("told"); };
    }
    FakeSerialPort* Port3() const { return static_cast<FakeSerialPort*>(bank.port(2)); }

    ApplyTable apply;
    GeneratorBank bank;
    ChannelEngine engine{bank, apply};
    LanguageTable texts;
    ScriptedDialogs dialogs;
    PortsJournal view;
    GeneratorDiscovery discovery{engine, [] { return std::make_unique<BankPort>(); }, texts, dialogs, view};
    PortOperations ports{discovery, texts, view};
};

// The button waits, disabled, behind the splash while the ports are searched for the count typed.
TEST_F(PortButtons, RescanSearchesBehindTheSplashWithItsButtonDisabled) {
    ports.RescanPorts();
    EXPECT_EQ(view.journal, (QStringList{"rescan off", "splash: Scanning USB ports ...",
                                         "found: Generators; Found : 1", "splash hidden", "rescan on"}));
    ASSERT_NE(Port3(), nullptr);
    EXPECT_EQ(Port3()->writes, QList<QByteArray>{"bf000000000\n"});
}

// The button stays disabled while the generators show their numbers and the operator reads the message.
TEST_F(PortButtons, IdentifyKeepsItsButtonDisabledUntilTheOperatorsOk) {
    ports.RescanPorts();
    view.journal.clear();
    ports.IdentifyPorts();
    EXPECT_EQ(view.journal, (QStringList{"identify off", "told", "identify on"}));
    EXPECT_EQ(Port3()->writes.mid(1), (QList<QByteArray>{"bf000000003\n", "bf000000000\n"}));
}

} // namespace
} // namespace halvex::test
