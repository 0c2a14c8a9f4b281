// SPDX-License-Identifier: GPL-3.0-or-later
// The tick runs up to 66 times a second over 127 channels: from its start to its last command on a port
// it takes no heap block, also when channels change step, sweep, gate, scan for duplicates or are shown
// in the open control box. The texts for the window (captions, the elapsed seconds) are made after the
// commands are on their way. Counted by replacing malloc (which Qt's containers use) and operator new
// in this test program alone.
#include "database/ApplyTable.h"
#include "engine/ChannelDisplay.h"
#include "engine/ChannelEngine.h"
#include "generator/GeneratorBank.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace {

bool gCounting = false;
long long gBlocks = 0;
long long gBlocksAtLastWrite = 0;

} // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    gBlocks += gCounting;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    gBlocks += gCounting;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    gBlocks += gCounting;
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
}

void* operator new(std::size_t size) {
    if (void* p = malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    free(p);
}

namespace halvex::test {
namespace {

// Keeps nothing; notes the blocks taken so far when a command reaches it.
class CountingPort : public SerialPort {
public:
    void setPortNumber(int n) override { number_ = n; }
    int portNumber() const override { return number_; }
    QString description() override { return {}; }
    void setLineSettings(const LineSettings&) override {}
    bool open() override { return true; }
    bool isOpen() const override { return true; }
    void resetBeforeWrite() override {}
    bool write(const QByteArray& bytes) override {
        gBlocksAtLastWrite = gBlocks;
        lastLine = std::string(bytes.constData(), std::size_t(bytes.size())); // after the note
        ++writes;
        return true;
    }
    QString errorText() const override { return {}; }
    int failureCount() const override { return 0; }

    int writes = 0;
    std::string lastLine;

private:
    int number_ = 0;
};

// Shows nothing, so what it is handed is what the engine made.
class SilentDisplay : public ChannelDisplay {
public:
    void setChannelCaption(int, const QString& caption) override { lastCaption = caption; }
    void setChannelColour(int, Rgb) override {}
    void selectStepRow(int) override {}
    void setElapsedText(const QString& text) override { elapsed = text; }
    void setTimerConflicts(const QString&) override {}
    void setWriteConflicts(const QString&) override {}
    void paintChannelStatus(int, const StatusLook&) override {}
    QString lastCaption, elapsed;
};

TEST(TickHeap, NoBlockIsTakenBeforeTheLastCommandOfATick) {
    struct Case {
        const char* what;
        QStringList program;
        bool gate;
        bool duplicates;
        bool open;
        const char* repeat;
    };
    const Case cases[] = {
        {"a step change on every tick", {"728;0", "528;0", "0;0", "1000;0"}, false, false, false, "0"},
        {"the gate and a step of its own length", {"100;1"}, true, false, false, "0"},
        {"a sweep", {"100-200;3"}, false, false, false, "0"},
        {"the duplicate scan on every channel", {"728;2", "900;2"}, false, true, false, "0"},
        {"the open channel's seconds and list", {"728;0", "800;1"}, true, false, true, "0"},
        {"programs that end", {"728;0", "800;0"}, false, false, true, "1"},
    };
    for (const Case& c : cases) {
        ApplyTable apply;
        BuildApplyTable(apply);
        GeneratorBank bank;
        SilentDisplay display;
        ChannelEngine engine(bank, apply, &display);
        CountingPort* first = nullptr;
        for (int ch = 0; ch < ChannelCount; ++ch) {
            auto port = std::make_unique<CountingPort>();
            if (ch == 0)
                first = port.get();
            bank.setPort(ch, std::move(port), DdsGeneratorModel());
            ChannelState& s = engine.channels[std::size_t(ch)];
            s.GeneratorPresent = true;
            s.steps.load(c.program);
            s.stepCount = int(c.program.size());
            s.repeatProgram = QString::fromLatin1(c.repeat);
            s.gate4Hz = c.gate;
            s.skipDuplicates = c.duplicates;
            s.clientNames = QStringLiteral("Client %1").arg(ch % 3);
            s.applyPattern = std::int16_t(ch % 2); // frequencies directly, and a feathering pattern
            s.status = Running;
        }
        engine.values.openChannel = c.open ? 0 : -1;
        engine.Tick(); // the first tick may make the captions' texts

        long long worst = 0;
        for (int t = 0; t < 40; ++t) {
            gBlocks = 0;
            gBlocksAtLastWrite = 0;
            gCounting = true;
            engine.Tick();
            gCounting = false;
            worst = std::max(worst, gBlocksAtLastWrite);
        }
        EXPECT_EQ(worst, 0) << c.what;
        EXPECT_GT(first->writes, 2) << c.what;
        EXPECT_FALSE(display.lastCaption.isEmpty()) << c.what;
    }
}

TEST(TickHeap, TheCommandLineBuiltInPlaceIsTheCommand) {
    // The line is written over the bank's own bytes: each command is whole, with nothing of a longer
    // one before it left behind.
    ApplyTable apply;
    BuildApplyTable(apply);
    GeneratorBank bank;
    ChannelEngine engine(bank, apply);
    auto owned = std::make_unique<CountingPort>();
    CountingPort& port = *owned;
    bank.setPort(0, std::move(owned), DdsGeneratorModel());
    EXPECT_EQ(engine.SendGeneratorCommand(0, GeneratorSetting::Frequency, 10000000.0), SendResult::Sent);
    EXPECT_EQ(port.lastLine, "bf1000000000\n");
    EXPECT_EQ(engine.SendGeneratorCommand(0, GeneratorSetting::Frequency, 7.83), SendResult::Sent);
    EXPECT_EQ(port.lastLine, "bf000000783\n");
    EXPECT_EQ(engine.SendGeneratorCommand(0, GeneratorSetting::Waveform, 2), SendResult::Sent);
    EXPECT_EQ(port.lastLine, "bw2\n");
    EXPECT_EQ(engine.SendGeneratorCommand(0, GeneratorSetting::Frequency, 0.0), SendResult::Sent);
    EXPECT_EQ(port.lastLine, "bf000000000\n");
}

} // namespace
} // namespace halvex::test
