// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MessageBoxDialogs.h"

#include "i18n/LanguageTable.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace halvex {

void ShowButtonTexts(QMessageBox& box, const LanguageTable& texts) {
    const std::pair<QMessageBox::StandardButton, const char16_t*> words[] = {
        {QMessageBox::Ok, u"OkButtonText"},
        {QMessageBox::Yes, u"YesButtonText"},
        {QMessageBox::No, u"NoButtonText"},
        {QMessageBox::Cancel, u"CancelButtonText"},
    };
    // Qt's own words carry a mnemonic ("&Yes"), so that a key answers the box; the first letter of the
    // language's word does the same.
    for (const auto& [which, key] : words)
        if (QAbstractButton* button = box.button(which))
            button->setText(u'&' + QString(texts.text(key)).replace(u'&', QStringLiteral("&&")));
}

void MessageBoxDialogs::tell(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    if (texts_)
        ShowButtonTexts(box, *texts_);
    box.exec();
}

bool MessageBoxDialogs::ask(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    if (texts_)
        ShowButtonTexts(box, *texts_);
    return box.exec() == QMessageBox::Yes;
}

} // namespace halvex
