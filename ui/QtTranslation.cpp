// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace halvex {

// Finds Qt's translation file for a list of language codes and keeps its translator installed in
// the application, one at a time. The application does not own an installed translator, so the
// object here holds it and removes it before it is destroyed or replaced.
QStringList QtTranslationFolders() {
    const QString program = QCoreApplication::applicationDirPath();
    return {QDir(program).filePath(QStringLiteral("translations")), program,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString FindQtTranslation(const QStringList& codes, const QStringList& folders) {
    for (const QString& code : codes) {
        for (const QString& folder : folders) {
            const QFileInfo file(QDir(folder).filePath(QStringLiteral("qtbase_%1.qm").arg(code)));
            if (file.isFile())
                return file.filePath();
        }
    }
    return {};
}

QtTranslation::QtTranslation() = default;

QtTranslation::~QtTranslation() {
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
}

QString QtTranslation::Choose(const QStringList& codes, const QStringList& folders) {
    // The old translation goes before the search, so a missing or unloadable file does not leave
    // the previous language in place.
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    const QString path = FindQtTranslation(codes, folders);
    if (path.isEmpty())
        return {};
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(path))
        return {};
    QCoreApplication::installTranslator(translator.get());
    // Moving the pointer leaves the translator at the address just installed.
    translator_ = std::move(translator);
    return path;
}

} // namespace halvex
