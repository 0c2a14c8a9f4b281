// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MessageBoxDialogs.h"

#include <QMessageBox>

namespace halvex {

// Each call builds a message box on the stack and blocks in exec() until it is answered. The plain
// text format makes any markup in a message appear literally.
void MessageBoxDialogs::tell(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool MessageBoxDialogs::ask(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or the close box counts as No, hence false.
    return box.exec() == QMessageBox::Yes;
}

} // namespace halvex
