// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

namespace halvex {

// Qt's own words in the operator's language: the menu of a text field (Copy, Paste, ...), the tooltips
// and buttons of Qt's standard widgets. They come from Qt's translation files, qtbase_<code>.qm, where
// Qt has one for the language; the program's own texts come from its language files.

// Where the translation files are looked for, in this order: a folder "translations" beside the program
// and the program's own folder, where a package that brings its own Qt puts them, then Qt's own
// translations folder (/usr/share/qt6/translations on Debian).
QStringList QtTranslationFolders();

// The first qtbase_<code>.qm for the codes in turn, each code looked for in every folder in turn; empty
// when there is none.
QString FindQtTranslation(const QStringList& codes, const QStringList& folders);

// The translation the application speaks now. Choosing a language replaces it; a language without a Qt
// translation, and English, leave Qt's own English.
class QtTranslation {
public:
    QtTranslation();
    ~QtTranslation();

    // Installs the translation for these codes (QtLanguagesFor), or none; returns the file loaded.
    QString Choose(const QStringList& codes, const QStringList& folders = QtTranslationFolders());

private:
    std::unique_ptr<QTranslator> translator_;
};

} // namespace halvex
