// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/GeneratorNotices.h"

#include "engine/ChannelEngine.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "i18n/Messages.h"
#include "reporting/RunLog.h"

namespace halvex {

GeneratorNotices::GeneratorNotices(const ChannelEngine& engine, const LanguageTable& texts,
                                   GeneratorNoticeView& view, QString workingFolder, const Clock& clock)
    : engine_(engine), texts_(texts), view_(view), folder_(std::move(workingFolder)), clock_(clock) {}

namespace {

// The run log names the channel's own client, whichever channel the window shows.
RunLogWindow ChannelClient(const ChannelState& c) {
    // Only names and addresses are filled in; the other fields keep their defaults.
    RunLogWindow client;
    client.names = c.clientNames;
    client.emails = c.clientEmails;
    return client;
}

} // namespace

void GeneratorNotices::generatorGone(int channel, const QString& why) {
    // The range check comes first because the channel indexes the engine's array below. Texts and
    // log use channel + 1, so index 0 is reported as 1, while the view gets the plain index.
    if (channel < 0 || channel >= ChannelCount)
        return;
    const QString line = ChannelPortLine(texts_, channel + 1, u"GeneratorGoneText");
    view_.setChannelNote(channel, line);
    view_.addDeviceLine(line, why);
    WriteRunLog(folder_, RunLogKind::GeneratorGone, QString::number(channel + 1),
                ChannelClient(engine_.channels[std::size_t(channel)]), clock_);
    Notify(line);
}

void GeneratorNotices::generatorBack(int channel) {
    if (channel < 0 || channel >= ChannelCount)
        return;
    const QString line = ChannelPortLine(texts_, channel + 1, u"GeneratorBackText");
    // The empty note removes the one generatorGone set; the device list, log and notice still gain
    // a line.
    view_.setChannelNote(channel, QString());
    view_.addDeviceLine(line, QString());
    WriteRunLog(folder_, RunLogKind::GeneratorBack, QString::number(channel + 1),
                ChannelClient(engine_.channels[std::size_t(channel)]), clock_);
    Notify(line);
}

// Goes by the bank's marks, so channels whose generator is present are left alone. Nothing is
// logged or added to the notice, as no generator changed state.
void GeneratorNotices::retranslate() {
    for (int channel = 0; channel < ChannelCount; ++channel)
        if (engine_.bank().generatorGone(channel))
            view_.setChannelNote(channel, ChannelPortLine(texts_, channel + 1, u"GeneratorGoneText"));
}

void GeneratorNotices::Notify(const QString& line) {
    // The view gets the whole list each time, so a loss followed by a return shows two lines until
    // NoticeClosed empties it. Stored lines keep the language they were built in, while title and
    // introduction are looked up anew.
    noticeLines_.append(line);
    view_.showGeneratorNotice(texts_.text(u"GeneratorNoticeTitle"), texts_.text(u"GeneratorNoticeText") +
                                                                        QStringLiteral("\n\n") +
                                                                        noticeLines_.join(u'\n'));
}

} // namespace halvex
