// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelState.h"
#include "engine/GeneratorDiscovery.h"

#include <QString>
#include <QStringList>

namespace halvex {

class ChannelEngine;
class Clock;
class LanguageTable;

// Where the operator sees that a generator has gone or come back.
class GeneratorNoticeView {
public:
    virtual ~GeneratorNoticeView() = default;
    // The note of a channel's button (its tooltip's last line and its accessible description); empty
    // clears it.
    virtual void setChannelNote(int channel, const QString& note) = 0;
    // A line of the Advanced menu's device list, with the system's reason behind it (may be empty).
    virtual void addDeviceLine(const QString& line, const QString& why) = 0;
    // The one notice about generators: shown without blocking anything, or given this text when it is
    // already open.
    virtual void showGeneratorNotice(const QString& title, const QString& text) = 0;
};

// Tells the operator that a channel's generator has gone (its adapter pulled out) or is back: the
// channel's button carries a note while it is gone, the device list and the run log get a line each
// time, and one notice that blocks nothing lists what happened since the operator last closed it.
// Whether a generator is gone is the bank's mark (GeneratorBank::generatorGone), which the generator
// watch sets and clears; the notices tell each change of it once.
class GeneratorNotices : public GeneratorWatchView {
public:
    GeneratorNotices(const ChannelEngine& engine, const LanguageTable& texts, GeneratorNoticeView& view,
                     QString workingFolder, const Clock& clock);

    // The generator watch has just marked the channel's generator as gone, or as back: it tells them here
    // and the window shows them.
    void generatorGone(int channel, const QString& why) override;
    void generatorBack(int channel) override;
    // The operator closed the notice: the next one starts with a clean list.
    void NoticeClosed() { noticeLines_.clear(); }
    // The language changed: the notes of the channels still without their generator are shown anew.
    void retranslate();

private:
    void Notify(const QString& line);

    const ChannelEngine& engine_;
    const LanguageTable& texts_;
    GeneratorNoticeView& view_;
    QString folder_;
    const Clock& clock_;
    QStringList noticeLines_;
};

} // namespace halvex
