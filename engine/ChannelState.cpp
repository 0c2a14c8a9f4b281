// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ChannelState.h"

#include "generator/GeneratorModel.h"

namespace halvex {

double DefaultFrequencyCeiling() {
    return GeneratorModels().front()->frequencyCeiling();
}

QString ChannelCaption(int channelIndex, int percent) {
    return QString::number(channelIndex + 1) + u'\n' + QString::number(percent) + u'%';
}

} // namespace halvex
