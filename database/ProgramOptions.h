// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Waveform.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

namespace halvex {

// The program option controls of the Program Options and Waveform panels: the one record of them that
// the configuration, the channel option files and the run log embed. Text fields keep their text as
// typed; the program reads them as numbers where it uses them. Check boxes keep their state as the files
// do. Defaults are those of the form.
struct ProgramOptions {
    QString multiplier = QStringLiteral("1");          // Text14, 1 to 9999999
    QString repeatEachFrequency = QStringLiteral("1"); // Text2, 1 to 9999999
    QString repeatEachSet = QStringLiteral("1");       // Text3, 1 to 9999999
    QString repeatProgram = QStringLiteral("0");       // Text4, 0 to 9999999; 0 repeats continuously
    int gate4Hz = 0;                                   // Check6 state: 0, 1, or 2 (greyed, counts as on)
    QString dutyCycle = QStringLiteral("50");          // Text11, percent, 1 to 99
    int applyPattern = 0;                              // Combo2 entry
    Waveform waveform = Waveform::Square;              // Option1 to Option3
    int skipDuplicates = 0;                            // Check13 state, as Check6

    // The text field of a control ("Text2", "Text3", "Text4", "Text11", "Text14"), or nullptr.
    QString* field(QStringView control);
    const QString* field(QStringView control) const;

    friend bool operator==(const ProgramOptions&, const ProgramOptions&) = default;
};

// The check a number field gets when it loses the focus: the leading number of `text` (0 when there is
// none), raised to `min` when, as a 32-bit float, it is not above min, lowered to `max` when, as a 32-bit
// float, it is above max, and written back in its shortest decimal form ("2.50" -> "2.5", "1.0" -> "1").
QString ClampField(QStringView text, double min, double max);

// The bounds of every option field that ClampField checks. The Advanced menu's generator count and
// refresh rate keep their own (ClampGeneratorCount, SetRefreshRate).
struct FieldBounds {
    const char* control;
    double min;
    double max;
};
const std::array<FieldBounds, 5>& ClampBoundsTable();
// The bounds of a control by name, or nothing for a field without them.
std::optional<FieldBounds> ClampBoundsOf(QStringView control);

// Gives every option number field that does not read as a number above 0 its fallback, in this order:
// Text2 "1", Text3 "4", Text4 "0", Text11 "50", Text14 "1". Then lets the window's pending events run
// through `pumpEvents` (a scheduler tick may run inside it). Returns the controls whose text changed, in
// that order.
//
// A window that keeps the options in its widgets writes them back inside the pump, before it lets
// events run, so a tick or a click that runs there sees the new texts:
//
//   ProgramOptions o = currentOptions();
//   ApplyOptionDefaults(o, [&] { showOptions(o); QCoreApplication::processEvents(); });
QStringList ApplyOptionDefaults(ProgramOptions& options, const std::function<void()>& pumpEvents);

} // namespace halvex
