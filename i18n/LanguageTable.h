#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace halvex {

// The texts that every message box, status line and composed label takes its words from. Keys are
// matched without regard to letter case. Every text is empty until a language file sets it; only the
// language loader sets texts.
class LanguageTable {
public:
    static constexpr std::size_t KeyCount = 39;
    static const std::array<const char*, KeyCount>& Keys();

    // The text as last set, or empty (also for a key that is not in the table).
    QString text(QStringView key) const;
    // Sets the text of a known key; returns false for a key the table does not hold.
    bool setText(QStringView key, const QString& text);
    // Whether the table holds this key (without regard to letter case).
    static bool isKey(QStringView key);

private:
    static int indexOf(QStringView key);
    std::array<QString, KeyCount> texts_;
};

} // namespace halvex
