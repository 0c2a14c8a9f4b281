#pragma once

#include <QMainWindow>

namespace halvex {

// Form1, the main window.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace halvex
