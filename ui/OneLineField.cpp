// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OneLineField.h"

#include "support/FreeText.h"

#include <QLineEdit>

namespace halvex {

void KeepOnOneLine(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        if (!text.contains(u'\r') && !text.contains(u'\n'))
            return;
        // The cursor stays behind what was pasted; a CR LF pair shrinks to one blank.
        const int cursor = int(OneLineText(text.left(field->cursorPosition())).size());
        field->setText(OneLineText(text));
        field->setCursorPosition(cursor);
    });
}

} // namespace halvex
