// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/ConfigurationFile.h"

#include <QFile>

namespace halvex {

namespace {

// Turns the main window's settings into quoted text records and back into a list of control
// changes. WriteConfiguration lays the values out through ConfigurationRecords, has
// FormatSettingsRecords make the text and replaces the file; ReadConfiguration decodes the bytes
// and passes the text to ConfigurationSettings. Writer and reader each spell out their keys, so a
// key changed on one side must be changed on the other. Reading touches no control: it returns the
// changes for the caller to apply in order.
QString TrueFalse(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The closing "=" keeps numbered keys apart: "Check1=" is no prefix of "Check11=2", whereas
// "Check1" would be.
QString Key(const char* name, int number) {
    return QString::fromLatin1(name) + QString::number(number) + u'=';
}

} // namespace

std::vector<SettingsRecord> ConfigurationRecords(const Configuration& c) {
    std::vector<SettingsRecord> records;
    records.push_back({QStringLiteral("VersionNumber="), c.versionNumber});
    if (c.fileDateTime)
        records.push_back({QStringLiteral("FileDateTime="), *c.fileDateTime});
    for (int i = 0; i < 11; ++i)
        records.push_back({Key("Check", i + 1), QString::number(c.checks[std::size_t(i)])});
    // Check12 has no record, so Check13 cannot join the loop, which ends at Check11.
    records.push_back({QStringLiteral("Check13="), QString::number(c.skipDuplicates)});
    for (int i = 0; i < OptionButtonCount; ++i)
        records.push_back({Key("Option", i + 1), TrueFalse(c.options[std::size_t(i)])});
    records.push_back({QStringLiteral("Text2="), c.repeatEachFrequency});
    records.push_back({QStringLiteral("Text3="), c.repeatEachSet});
    records.push_back({QStringLiteral("Text4="), c.repeatProgram});
    records.push_back({QStringLiteral("Text5="), c.generatorCount});
    records.push_back({QStringLiteral("Text8="), c.refreshRate});
    records.push_back({QStringLiteral("Text11="), c.dutyCycle});
    records.push_back({QStringLiteral("Text14="), c.multiplier});
    records.push_back({QStringLiteral("Combo2="), QString::number(c.applyPattern)});
    return records;
}

FileError WriteConfiguration(const QString& folder, const Configuration& configuration) {
    const QString path = FindFileNoCase(folder, QString::fromLatin1(ConfigurationFileName));
    return WriteTextContent(path, FormatSettingsRecords(ConfigurationRecords(configuration)));
}

// Each field is tried against every known key, so settings come out in file order and a repeated
// key gives a repeated setting. Other keys, VersionNumber and FileDateTime among them, yield
// nothing.
std::vector<ControlSetting> ConfigurationSettings(const QString& content) {
    using Action = ControlSetting::Action;
    std::vector<ControlSetting> settings;
    static const char* const texts[] = {
        "Text2=", "Text3=", "Text4=", "Text5=", "Text8=", "Text11=", "Text14="};
    for (const QString& field : ReadSettingsFields(content)) {
        if (!field.contains(u'='))
            continue;
        auto checkState = [&](const QString& key) {
            if (const auto v = FieldValue(field, key)) {
                const int state = RecordNumber(*v);
                // A state out of range drops the record instead of being clamped: "Check6=3" adds
                // nothing, while "Check6=1.5" rounds to 2 and is kept.
                if (state >= 0 && state <= 2)
                    settings.push_back({key.chopped(1), Action::SetState, {}, state});
            }
        };
        for (int i = 1; i <= 11; ++i)
            checkState(Key("Check", i));
        checkState(QStringLiteral("Check13="));
        for (int i = 1; i <= OptionButtonCount; ++i) {
            const QString key = Key("Option", i);
            const auto v = FieldValue(field, key);
            if (!v)
                continue;
            if (*v == u"True")
                settings.push_back({key.chopped(1), Action::Select, {}, 0});
            else if (*v == u"False" && i <= 3) // only the waveform buttons are cleared by False
                settings.push_back({key.chopped(1), Action::Clear, {}, 0});
        }
        for (const char* key : texts)
            if (const auto v = FieldValue(field, QString::fromLatin1(key)))
                settings.push_back({QString::fromLatin1(key).chopped(1), Action::SetText, *v, 0});
        // The index is not checked here; -1, written when nothing was selected, is passed on as it
        // is.
        if (const auto v = FieldValue(field, QStringLiteral("Combo2=")))
            settings.push_back({QStringLiteral("Combo2"), Action::SelectIndex, {}, RecordNumber(*v)});
    }
    return settings;
}

std::optional<std::vector<ControlSetting>> ReadConfiguration(const QString& folder) {
    QFile file(FindFileNoCase(folder, QString::fromLatin1(ConfigurationFileName)));
    if (!file.exists())
        return std::nullopt;
    // A file that exists but cannot be opened gives an empty list, since nullopt stands for no
    // file at all.
    if (!file.open(QIODevice::ReadOnly))
        return std::vector<ControlSetting>{};
    return ConfigurationSettings(DecodeWindows1252(file.readAll()));
}

} // namespace halvex
