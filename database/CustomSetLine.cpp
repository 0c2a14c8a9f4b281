// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/CustomSetLine.h"

#include "database/DatabaseLoader.h"
#include "database/FrequencyDatabase.h"
#include "support/FreeText.h"
#include "support/Numbers.h"

namespace halvex {

// Turns the typed fields of a custom set into one catalogue line and appends it to the custom
// file. The caller runs CheckCustomSet, then CleanCustomSet, then CustomSetLine and
// AppendCustomSetLine. The check cannot be left out, because the dwell is written as it stands
// while the three texts are cleaned.
QString CustomSetControl(CustomSetField field) {
    switch (field) {
    case CustomSetField::None:
        return {};
    case CustomSetField::Name:
        return QStringLiteral("Text7");
    case CustomSetField::Frequencies:
        return QStringLiteral("Text8");
    case CustomSetField::Dwell:
        return QStringLiteral("Text9");
    }
    return {};
}

CustomSetField CheckCustomSet(const CustomSet& set) {
    if (set.name.isEmpty())
        return CustomSetField::Name;
    if (set.frequencies.isEmpty())
        return CustomSetField::Frequencies;
    // The negated comparison also refuses a value that compares false with everything, such as
    // NaN.
    if (set.dwell.isEmpty() || !(LeadingNumber(set.dwell) > 0))
        return CustomSetField::Dwell;
    // The dwell goes into the file as typed and unquoted: "90,5" would make a ninth field and
    // "90\"" would open a quote that swallows the next line.
    for (const QChar c : set.dwell) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return CustomSetField::Dwell;
    }
    return CustomSetField::None;
}

namespace {

QString CleanText(const QString& text) {
    return OneLineText(CleanField(text));
}

QString CleanFrequencies(const QString& text) {
    return FrequencyListText(CleanField(text));
}

} // namespace

QString FrequencyListText(const QString& text) {
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    // Every kind of line break is one CR LF first, so a CR LF pair makes one comma, not two.
    return CrLfLineText(text).replace(QStringLiteral("\r\n"), QStringLiteral(","));
}

void CleanCustomSet(CustomSet& set) {
    set.description = CleanText(set.description);
    set.name = CleanText(set.name);
    set.frequencies = CleanFrequencies(set.frequencies);
}

QString CustomSetLine(const CustomSet& cleaned) {
    const QChar quote = u'"';
    return quote + CleanText(cleaned.name) + quote + QStringLiteral(",CUST,,") + quote +
           CleanText(cleaned.description) + quote + u',' + quote + CleanFrequencies(cleaned.frequencies) +
           quote + QStringLiteral(",,,") + cleaned.dwell;
}

FileError AppendCustomSetLine(const QString& folder, const QString& line, QString* errorText) {
    // Uses the same name and folder lookup as the loader, so the line goes where the next load
    // reads.
    return AppendTextLines(FindFileNoCase(folder, CustomCatalogueName()), {line}, errorText);
}

} // namespace halvex
