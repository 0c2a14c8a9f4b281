// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/ProgramAssembly.h"

#include "database/FrequencyDatabase.h"
#include "database/ProgramOptions.h"
#include "i18n/LanguageTable.h"
#include "support/Numbers.h"

#include <cmath>
#include <vector>

namespace halvex {

namespace {

// One emitted item of a set: its step line and its dwell.
struct Item {
    QString line;
    double dwell;
};

bool IsFrequencyChar(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
}

// Scans one entry's frequencies text into the items it emits once. The item state starts clear for
// every text and is always clear again at its end (the last item ends at the last character or after
// the scan), so one scan per entry serves every repetition of it.
std::vector<Item> ScanItems(QStringView text, const FrequencySet* set) {
    std::vector<Item> items;
    QString frequency;
    QString dwell;
    bool inDwell = false;

    const auto endItem = [&] {
        if (!frequency.isEmpty()) {
            double seconds = LeadingNumber(dwell);
            bool known = seconds > 0;
            if (!known && set) {
                seconds = DefaultDwellSeconds(*set);
                known = true;
            }
            // Without a row of its own the item has no dwell to run for and is left out.
            if (known)
                items.push_back({frequency + u';' + NumberText(seconds), seconds});
            frequency.clear();
        }
        inDwell = false;
        dwell.clear();
    };

    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = text[i];
        if (c == u' ')
            continue;
        if (c == u'=') {
            inDwell = true;
            continue;
        }
        if (inDwell)
            dwell.append(c);
        else if (IsFrequencyChar(c))
            frequency.append(c);
        if (c == u',' || i == last)
            endItem();
    }
    // A text that ends in a space or "=" leaves its last item pending.
    endItem();
    return items;
}

std::optional<FrequencySet> RowOfEntry(const ProgramSelection& selection, qsizetype k,
                                       const FrequencyDatabase& database) {
    if (k >= selection.rows.size())
        return std::nullopt;
    const double number = LeadingNumber(selection.rows[k]);
    if (number != std::floor(number))
        return std::nullopt;
    return database.row(RoundToInt32(number));
}

} // namespace

double DefaultDwellSeconds(const FrequencySet& set) {
    // The leading number skips the spaces before it and stops at the first one after it.
    return LeadingNumber(set.dwell);
}

double RepeatCount(QStringView text) {
    const double count = RoundHalfEven(LeadingNumber(text));
    return count == 0 ? 1.0 : count;
}

QString TotalMinutesText(float totalSeconds) {
    const double hundredths = std::floor(double(totalSeconds) * 100.0 / 60.0);
    return NumberText(float(hundredths / 100.0));
}

ProgramTotal AssembleProgram(ProgramSelection& selection, const FrequencyDatabase& database,
                             const ProgramOptions& options, const LanguageTable& language) {
    selection.steps.clear();
    ProgramTotal result;

    const double passes = RepeatCount(options.repeatProgram);
    const double setRepeats = RepeatCount(options.repeatEachSet);
    const double itemRepeats = RepeatCount(options.repeatEachFrequency);

    std::vector<std::vector<Item>> entries;
    entries.reserve(std::size_t(selection.frequencies.size()));
    double stepsPerPass = 0.0;
    for (qsizetype k = 0; k < selection.frequencies.size(); ++k) {
        const std::optional<FrequencySet> set = RowOfEntry(selection, k, database);
        entries.push_back(ScanItems(selection.frequencies[k], set ? &*set : nullptr));
        if (setRepeats > 0 && itemRepeats > 0)
            stepsPerPass += setRepeats * itemRepeats * double(entries.back().size());
    }
    result.describedSteps = passes > 0 ? passes * stepsPerPass : 0.0;

    // The loops count down from the repeat counts but stop at the channel's capacity, so nine-digit
    // repeat fields cost no more than a full program. A pass that emits nothing ends them at once.
    const qsizetype capacity = MaxProgramSteps;
    selection.steps.reserve(qsizetype(std::min(result.describedSteps, double(capacity))));
    float total = 0.0f;
    bool full = false;
    if (stepsPerPass > 0) {
        for (double p = 0; p < passes && !full; ++p) {
            for (const std::vector<Item>& items : entries) {
                if (items.empty())
                    continue;
                for (double s = 0; s < setRepeats && !full; ++s) {
                    for (const Item& item : items) {
                        for (double f = 0; f < itemRepeats; ++f) {
                            if (selection.steps.size() == capacity) {
                                full = true;
                                break;
                            }
                            selection.steps.append(item.line);
                            total = float(double(total) + item.dwell);
                        }
                        if (full)
                            break;
                    }
                }
                if (full)
                    break;
            }
        }
    }

    result.totalSeconds = total;
    result.cut = result.describedSteps > double(selection.steps.size());
    if (result.cut)
        result.cutNotice = QString::number(selection.steps.size()) + QStringLiteral(" / ") +
                           NumberText(result.describedSteps);
    result.Label18 = language.text(u"MSG7") + u' ' + TotalMinutesText(total) + u' ' + language.text(u"MSG8");
    return result;
}

} // namespace halvex
