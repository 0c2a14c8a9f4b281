// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OneLineField.h"

#include "support/FreeText.h"

#include <QLineEdit>

namespace halvex {

void KeepOnOneLine(QLineEdit* field) {
    KeepOnOneLine(field, OneLineText);
}

void KeepOnOneLine(QLineEdit* field, QString (*oneLine)(const QString&)) {
    QObject::connect(field, &QLineEdit::textChanged, field, [field, oneLine](const QString& text) {
        if (!text.contains(u'\r') && !text.contains(u'\n'))
            return;
        // The cursor stays behind what was pasted; a CR LF pair shrinks to one character.
        const int cursor = int(oneLine(text.left(field->cursorPosition())).size());
        field->setText(oneLine(text));
        field->setCursorPosition(cursor);
    });
}

} // namespace halvex
