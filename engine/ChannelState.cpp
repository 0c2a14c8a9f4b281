// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ChannelState.h"

#include "generator/GeneratorModel.h"

#include <charconv>

namespace halvex {

namespace {

QChar* WriteNumber(QChar* at, int value) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (const char* d = digits; d != end; ++d)
        *at++ = QLatin1Char(*d);
    return at;
}

} // namespace

double DefaultFrequencyCeiling() {
    return GeneratorModels().front()->frequencyCeiling();
}

QString ChannelCaption(int channelIndex, int percent) {
    // One block for the whole text: the tick makes one of these at every step change.
    QChar text[26];
    QChar* at = WriteNumber(text, channelIndex + 1);
    *at++ = u'\n';
    at = WriteNumber(at, percent);
    *at++ = u'%';
    return QString(text, at - text);
}

} // namespace halvex
