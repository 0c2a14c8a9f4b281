// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests need one QApplication for the whole run; GoogleTest's own main creates none.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The offscreen platform's own screen is 800 x 600, smaller than the main window, which would then be
// drawn scaled down. The tests get a desktop's screen instead, and beside it a laptop's: 1600 x 1200
// pixels at a scale factor of 2, whose free area of 800 x 600 the main window must shrink to fit.
//
// Qt reads the platform's arguments up to the next colon, so a path with a drive letter (Windows) cannot
// be one: there the file goes in a folder under the working folder and is named relative to it.
QString TemporaryTemplate() {
    const QString name = QStringLiteral("halvex-screens-XXXXXX");
    if (QDir::tempPath().contains(u':'))
        return QDir::current().filePath(name);
    return QDir(QDir::tempPath()).filePath(name);
}

void GiveOffscreenItsScreens(const QTemporaryDir& dir) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !dir.isValid())
        return;
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(R"({"screens": [
        {"name": "Desktop", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1},
        {"name": "Laptop", "x": 1920, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 2}
    ]})");
    file.close();
    const QString argument = path.contains(u':') ? QDir::current().relativeFilePath(path) : path;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + argument.toLocal8Bit());
}

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        GiveOffscreenItsScreens(dir_);
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    QTemporaryDir dir_{TemporaryTemplate()};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
