// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInput.h"

#include "persistence/ChannelFiles.h"
#include "persistence/ConfigurationFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString content = halvex::fuzz::Text(data, size);
    // A field is a piece of the content and can never be longer than it; the abort makes a breach
    // show as a crash.
    for (const QString& field : halvex::ReadSettingsFields(content))
        if (field.size() > content.size())
            std::abort();
    (void)halvex::ChannelOptionSettings(content);
    // Only a state setting is bound to 0, 1 or 2; numbers under other actions are not checked.
    for (const halvex::ControlSetting& s : halvex::ConfigurationSettings(content))
        if (s.action == halvex::ControlSetting::Action::SetState && (s.number < 0 || s.number > 2))
            std::abort();
    return 0;
}
