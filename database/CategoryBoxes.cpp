// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/CategoryBoxes.h"

namespace halvex {

// Everything here hangs on one fixed table whose order gives each check box its index. A category
// text is matched against the codes and a control name against the control column, and both
// lookups give an index or -1. The index then picks the matching bool of a CategoryBoxes. The
// by-name calls resolve the name first and go on through ticked and setTicked, so reading and
// writing share one mapping.
const std::array<CategoryBox, 10>& CategoryBoxTable() {
    static const std::array<CategoryBox, 10> table = {{
        {"Check11", "Label24", "Proven", {"PROV", nullptr}},
        {"Check2", "Label2", "Bio", {"BIO", nullptr}},
        {"Check4", "Label4", "VEGA", {"VEGA", nullptr}},
        {"Check1", "Label1", "CAFL", {"CAFL", nullptr}},
        {"Check10", "Label33", "Xtra", {"XTRA", nullptr}},
        {"Check9", "Label25", "Custom", {"CUST", "ODD"}},
        {"Check8", "Label21", "TALO", {"TALO", nullptr}},
        {"Check7", "Label16", "Ostra", {"QX", nullptr}},
        {"Check5", "Label5", "KHZ", {"KHZ", nullptr}},
        {"Check3", "Label19", "ALT", {"ALT", nullptr}},
    }};
    return table;
}

int CategoryBoxOf(QStringView category) {
    // The codes are plain ASCII, so the upper-cased category can only equal one when it is as short.
    if (category.size() > 4)
        return -1;
    const QString upper = category.toString().toUpper();
    const auto& table = CategoryBoxTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The unused second code is null and is skipped. "odd" becomes "ODD", equals the second
        // code of entry 5 and returns 5.
        for (const char* code : table[i].codes) {
            if (code && upper == QLatin1StringView(code))
                return int(i);
        }
    }
    return -1;
}

CategoryBoxes CategoryBoxes::NoneTicked() {
    CategoryBoxes boxes;
    for (int i = 0; i < 10; ++i)
        boxes.setTicked(i, false);
    return boxes;
}

namespace {

// The members in the order of CategoryBoxTable().
template <typename Boxes> auto* Member(Boxes& boxes, int index) {
    // This order must follow the table entry by entry, or a box would switch another box's codes.
    // The decltype keeps constness: a const CategoryBoxes yields pointers to const bool.
    decltype(&boxes.Check11) members[] = {&boxes.Check11, &boxes.Check2, &boxes.Check4, &boxes.Check1,
                                          &boxes.Check10, &boxes.Check9, &boxes.Check8, &boxes.Check7,
                                          &boxes.Check5,  &boxes.Check3};
    return index >= 0 && index < 10 ? members[index] : nullptr;
}

int IndexOfControl(QStringView control) {
    const auto& table = CategoryBoxTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (control.compare(QLatin1StringView(table[i].control), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

bool CategoryBoxes::ticked(int index) const {
    const bool* box = Member(*this, index);
    // An index outside 0 to 9 gives a null pointer and reads as not ticked.
    return box && *box;
}

void CategoryBoxes::setTicked(int index, bool on) {
    if (bool* box = Member(*this, index))
        *box = on;
}

bool CategoryBoxes::tickedByName(QStringView control, bool* on) const {
    const int index = IndexOfControl(control);
    if (index < 0)
        return false;
    // A null `on` only asks whether the name exists; for an unknown name `*on` keeps its value.
    if (on)
        *on = ticked(index);
    return true;
}

bool CategoryBoxes::setTickedByName(QStringView control, bool on) {
    const int index = IndexOfControl(control);
    if (index < 0)
        return false;
    setTicked(index, on);
    return true;
}

} // namespace halvex
