// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/ProgramOptions.h"

#include "support/Numbers.h"

namespace halvex {

QString* ProgramOptions::field(QStringView control) {
    return const_cast<QString*>(std::as_const(*this).field(control));
}

const QString* ProgramOptions::field(QStringView control) const {
    const auto is = [&](const char* name) {
        return control.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
    };
    if (is("Text2"))
        return &repeatEachFrequency;
    if (is("Text3"))
        return &repeatEachSet;
    if (is("Text4"))
        return &repeatProgram;
    if (is("Text11"))
        return &dutyCycle;
    if (is("Text14"))
        return &multiplier;
    return nullptr;
}

QString ClampField(QStringView text, double min, double max) {
    double value = LeadingNumber(text);
    // The bounds are compared in single precision, so a value within a float's step of a bound counts
    // as the bound: 9999999.4 passes a maximum of 9999999, 1.00000001 is raised to a minimum of 1.
    if (!(float(value) > min))
        value = min;
    if (float(value) > max)
        value = max;
    return NumberText(value);
}

const std::array<FieldBounds, 5>& ClampBoundsTable() {
    static const std::array<FieldBounds, 5> table = {{
        {"Text2", 1, 9999999},
        {"Text3", 1, 9999999},
        {"Text4", 0, 9999999},
        {"Text11", 1, 99},
        {"Text14", 1, 9999999},
    }};
    return table;
}

std::optional<FieldBounds> ClampBoundsOf(QStringView control) {
    for (const FieldBounds& bounds : ClampBoundsTable()) {
        if (control.compare(QLatin1StringView(bounds.control), Qt::CaseInsensitive) == 0)
            return bounds;
    }
    return std::nullopt;
}

QStringList ApplyOptionDefaults(ProgramOptions& options, const std::function<void()>& pumpEvents) {
    struct Fallback {
        const char* control;
        const char* text;
    };
    // Three sets per program when the configuration or a channel left the field unusable, not one.
    static const Fallback fallbacks[] = {
        {"Text2", "1"}, {"Text3", "4"}, {"Text4", "0"}, {"Text11", "50"}, {"Text14", "1"},
    };
    QStringList changed;
    for (const Fallback& fallback : fallbacks) {
        QString* text = options.field(QString::fromLatin1(fallback.control));
        if (LeadingNumber(*text) > 0)
            continue;
        const QString replacement = QLatin1StringView(fallback.text);
        if (*text != replacement) {
            *text = replacement;
            changed.append(QLatin1StringView(fallback.control));
        }
    }
    if (pumpEvents)
        pumpEvents();
    return changed;
}

} // namespace halvex
