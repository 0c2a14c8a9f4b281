// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace halvex {

// One category check box of the Database panel: its control, the label beside it, and the category
// codes it shows when ticked. ODD has no box of its own; the Custom box shows it with CUST.
struct CategoryBox {
    const char* control;  // "Check11"
    const char* label;    // "Label24"
    const char* caption;  // "Proven"
    const char* codes[2]; // upper-case codes; the second is null for all but the Custom box
};

// The ten boxes from top to bottom as the panel shows them.
const std::array<CategoryBox, 10>& CategoryBoxTable();

// The box (index into CategoryBoxTable()) that shows a category code, compared upper-cased; -1 for any
// of the codes no box shows, such as "XYZ".
int CategoryBoxOf(QStringView category);

// The ticked state of the ten boxes, each named by its control. All ticked at start.
struct CategoryBoxes {
    bool Check11 = true; // Proven: PROV
    bool Check2 = true;  // Bio: BIO
    bool Check4 = true;  // VEGA: VEGA
    bool Check1 = true;  // CAFL: CAFL
    bool Check10 = true; // Xtra: XTRA
    bool Check9 = true;  // Custom: CUST and ODD
    bool Check8 = true;  // TALO: TALO
    bool Check7 = true;  // Ostra: QX
    bool Check5 = true;  // KHZ: KHZ
    bool Check3 = true;  // ALT: ALT

    // "+" and "-": every box ticked, every box clear.
    static CategoryBoxes AllTicked() { return CategoryBoxes{}; }
    static CategoryBoxes NoneTicked();

    // The state of box `index` of CategoryBoxTable().
    bool ticked(int index) const;
    void setTicked(int index, bool on);

    // By control name ("Check9"), for the configuration that stores the boxes by name. Returns false
    // for a name that is not one of the ten.
    bool tickedByName(QStringView control, bool* on) const;
    bool setTickedByName(QStringView control, bool on);

    friend bool operator==(const CategoryBoxes&, const CategoryBoxes&) = default;
};

} // namespace halvex
