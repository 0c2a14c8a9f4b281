#include "ui/MainWindow.h"

#include "support/ProgramInfo.h"

namespace halvex {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(MainWindowCaption());
    resize(1024, 720);
}

} // namespace halvex
