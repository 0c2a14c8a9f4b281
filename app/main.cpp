#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "engine/SchedulerTimer.h"
#include "generator/GeneratorCommand.h"
#include "i18n/LanguageTable.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxDialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    halvex::LanguageTable language;
    halvex::MessageBoxDialogs dialogs;
    halvex::ApplyTable applyTable;
    halvex::BuildApplyTable(applyTable);
    halvex::GeneratorBank bank;
    halvex::ChannelEngine engine(bank, applyTable);
    halvex::SchedulerTimer timer(engine);

    halvex::MainWindow window(language, dialogs);
    dialogs.setParent(&window);
    window.setEngine(&engine);
    window.setSchedulerTimer(&timer);
    window.ReloadDatabase();
    // Until the full shutdown is in place, "Quit" closes the window at once.
    QObject::connect(&window, &halvex::MainWindow::quitClicked, &window, &halvex::MainWindow::UnloadWindow);
    window.show();
    return app.exec();
}
