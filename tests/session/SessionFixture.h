// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeMailService.h"
#include "ScriptedDialogs.h"

#include "BankLines.h"
#include "GeneratorBankSim.h"
#include "PlatformFakes.h"
#include "RunEventsUntil.h"
#include "generator/FakeSerialPort.h"
#include "generator/PortMap.h"
#include "generator/QtSerialPort.h"
#include "support/Clock.h"
#include "support/TextFile.h"
#include "ui/Platform.h"
#include "ui/Session.h"
#include "ui/SplashWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace halvex::test {

// Notes the splash's status text every time the splash is painted, with whether the work it announces
// had already begun by then.
class SplashPaints : public QObject {
public:
    // The predicate is called from inside the paint handling, so whatever it captures must stay
    // alive as long as paints can arrive.
    SplashPaints(SplashWindow& splash, std::function<bool()> workBegun)
        : splash_(splash), workBegun_(std::move(workBegun)) {
        splash.installEventFilter(this);
    }
    // An event filter runs before the watched object's own handler, so the text and the flag are
    // taken just before the splash draws them. Returning false lets the paint go on to the splash;
    // true would swallow it and leave the splash blank.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.append({splash_.statusText(), workBegun_()});
        return false;
    }
    QList<QPair<QString, bool>> painted;

private:
    SplashWindow& splash_;
    std::function<bool()> workBegun_;
};

// A working folder with the shipped languages, a small catalogue and a simulated bank of generators.
class SessionFixture : public ::testing::Test {
public:
    // The languages are copied into the temporary folder, so a test may delete or change them
    // without touching the shipped files.
    SessionFixture() {
        const QString languages = QStringLiteral(HALVEX_LANGUAGES_DIR);
        QDir().mkpath(dir.filePath("Languages"));
        for (const QString& name : QDir(languages).entryList(QDir::Files))
            QFile::copy(QDir(languages).filePath(name), dir.filePath("Languages/" + name));
        WriteCatalogue({"\"Test pair\",KHZ,,\"Two tones\",\"727,787=60\",,,180",
                        "\"Sweep 100-200 Hz\",BIO,,\"A sweep\",\"100-200=60\",,,"});
    }

    // ASSERT_EQ leaves its function with a plain return, which is why these helpers are void. A
    // failure is recorded but does not by itself stop the caller.
    void WriteCatalogue(const QStringList& lines) {
        ASSERT_EQ(WriteTextLines(dir.filePath("Frequencies.csv"), lines), FileError::None);
    }
    // Records are given bare and quoted here: Text5=2 becomes the line "Text5=2" with its quotes.
    void WriteConfig(const QStringList& records) {
        QStringList lines;
        for (const QString& r : records)
            lines.append(u'"' + r + u'"');
        ASSERT_EQ(WriteTextLines(dir.filePath("HalvexConfig.txt"), lines), FileError::None);
    }

    // Opens the simulated bank on the given ports (none: no generator at all).
    void OpenBank(const QList<int>& ports) {
        QString error;
        if (ports.isEmpty())
            return;
        ASSERT_TRUE(sim.open(ports, &error)) << error.toStdString();
        ASSERT_TRUE(sim.writePortMap(dir.path(), &error)) << error.toStdString();
    }

    std::unique_ptr<Session> MakeSession() { return MakeSession(mail); }
    std::unique_ptr<Session> MakeSession(MailService& mailService) {
        // The map is loaded once and captured by value, so ports opened later by the session all
        // use the mapping as it stood at this moment.
        const PortMap map = PortMap::Load(dir.path());
        return std::make_unique<Session>(
            dir.path(), Session::Platform{dialogs, mailService, clock, guard, launcher,
                                          [map] { return std::make_unique<QtSerialPort>(map); },
                                          [] { QCoreApplication::processEvents(); }});
    }

    QStringList Received(int port, qint64 atLeast) { return ReceivedTexts(sim, port, atLeast); }

    // Runs the event loop (the program's timers included) until `done`, for at most `ms`.
    static bool RunEventsUntil(const std::function<bool()>& done, int ms) {
        // The qualification is needed: the member hides the namespace function of the same name,
        // and an unqualified call would recurse.
        return test::RunEventsUntil(done, ms);
    }

    // A file that cannot be opened yields empty bytes, so a missing file and an empty one look
    // alike to the caller.
    QByteArray FileBytes(const QString& name) {
        QFile f(FindFileNoCase(dir.path(), name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared first and therefore destroyed last, so the folder is still there while the other
    // members are torn down.
    QTemporaryDir dir;
    GeneratorBankSim sim;
    ScriptedDialogs dialogs;
    FakeMailService mail;
    FixedClock clock{QDateTime(QDate(2026, 12, 22), QTime(13, 45, 7)), "22/12/2026", "13:45:07"};
    FakeGuard guard;
    FakeLauncher launcher;
};

} // namespace halvex::test
