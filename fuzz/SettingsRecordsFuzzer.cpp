// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInput.h"

#include "persistence/ChannelFiles.h"
#include "persistence/ConfigurationFile.h"

#include <cstdlib>

// Decodes arbitrary bytes as text, runs the settings readers over it and aborts when a field is
// longer than the whole content or a checked state falls outside 0 to 2.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString content = halvex::fuzz::Text(data, size);
    for (const QString& field : halvex::ReadSettingsFields(content))
        if (field.size() > content.size())
            std::abort();
    // Both readers get the same content, so each also meets input shaped for the other.
    halvex::ChannelOptions channel;
    halvex::ReadChannelOptions(content, channel);
    halvex::Configuration configuration;
    halvex::ReadConfigurationText(content, configuration);
    for (int state : configuration.categoryBoxes)
        if (state < 0 || state > 2)
            std::abort();
    for (int state :
         {configuration.options.gate4Hz, configuration.options.skipDuplicates, channel.options.gate4Hz})
        if (state < 0 || state > 2)
            std::abort();
    return 0;
}
