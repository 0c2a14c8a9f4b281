#include "ui/WindowRecords.h"

#include "support/ProgramInfo.h"
#include "support/TextFile.h"
#include "ui/ClientPanel.h"
#include "ui/MainWindow.h"
#include "ui/WaveformPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace halvex {

namespace {

template <class W> W* Named(const MainWindow& window, const QString& name) {
    return window.findChild<W*>(name);
}

QString TextOf(const MainWindow& window, const char* name) {
    if (auto* field = Named<QLineEdit>(window, QString::fromLatin1(name)))
        return field->text();
    return {};
}

QString CaptionOf(const MainWindow& window, const char* name) {
    if (auto* label = Named<QLabel>(window, QString::fromLatin1(name)))
        return label->text();
    return {};
}

int StateOf(const MainWindow& window, const QString& name) {
    if (auto* box = Named<QCheckBox>(window, name))
        return int(box->checkState()) == Qt::PartiallyChecked ? 2 : (box->isChecked() ? 1 : 0);
    return 0;
}

bool Selected(const MainWindow& window, const QString& name) {
    auto* option = Named<QRadioButton>(window, name);
    return option && option->isChecked();
}

QStringList* ListNamed(ProgramSelection& selection, QStringView name) {
    if (name == u"List2")
        return &selection.names;
    if (name == u"List3")
        return &selection.rows;
    if (name == u"List4")
        return &selection.frequencies;
    if (name == u"List5")
        return &selection.steps;
    return nullptr;
}

} // namespace

bool ApplyControlSetting(MainWindow& window, const ControlSetting& s) {
    using Action = ControlSetting::Action;
    if (s.action == Action::Append) {
        QStringList* list = ListNamed(window.editSelection(), s.control);
        if (!list)
            return false;
        list->append(s.text);
        if (s.control == u"List2")
            window.clientPanel()->showSelection(window.selection().names);
        return true;
    }
    QWidget* control = window.findChild<QWidget*>(s.control);
    if (!control)
        return false;
    switch (s.action) {
    case Action::SetText:
        if (auto* field = qobject_cast<QLineEdit*>(control)) {
            field->setText(s.text);
            return true;
        }
        if (auto* notes = qobject_cast<QPlainTextEdit*>(control)) {
            QString text = s.text;
            notes->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            return true;
        }
        return false;
    case Action::SetState:
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            if (s.number == 2)
                box->setTristate(true);
            box->setCheckState(s.number == 2 ? Qt::PartiallyChecked
                                             : (s.number == 1 ? Qt::Checked : Qt::Unchecked));
            return true;
        }
        return false;
    case Action::Select:
        if (auto* option = qobject_cast<QRadioButton*>(control)) {
            option->setChecked(true);
            return true;
        }
        return false;
    case Action::Clear:
        if (auto* option = qobject_cast<QRadioButton*>(control)) {
            // An exclusive button cannot be cleared on its own; step out of the group for a moment.
            const bool exclusive = option->autoExclusive();
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(exclusive);
            return true;
        }
        return false;
    case Action::SelectIndex:
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            if (s.number < 0 || s.number >= list->count())
                return false;
            list->setCurrentIndex(s.number);
            return true;
        }
        return false;
    case Action::Append:
        break;
    }
    return false;
}

QString NotesText(const MainWindow& window) {
    QString text = window.clientPanel()->notes();
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
}

Configuration ConfigurationFromWindow(const MainWindow& window, const QString& workingFolder) {
    Configuration c;
    c.versionNumber = VersionText();
    const QFileInfo catalogue(FindFileNoCase(workingFolder, QStringLiteral("Frequencies.csv")));
    if (catalogue.exists())
        c.fileDateTime = QLocale::system().toString(catalogue.lastModified(), QLocale::ShortFormat);
    for (int i = 0; i < 11; ++i)
        c.checks[std::size_t(i)] = StateOf(window, QStringLiteral("Check%1").arg(i + 1));
    c.skipDuplicates = StateOf(window, QStringLiteral("Check13"));
    for (int i = 0; i < 18; ++i)
        c.options[std::size_t(i)] = Selected(window, QStringLiteral("Option%1").arg(i + 1));
    c.repeatEachFrequency = TextOf(window, "Text2");
    c.repeatEachSet = TextOf(window, "Text3");
    c.repeatProgram = TextOf(window, "Text4");
    c.generatorCount = TextOf(window, "Text5");
    c.refreshRate = TextOf(window, "Text8");
    c.dutyCycle = TextOf(window, "Text11");
    c.multiplier = TextOf(window, "Text14");
    if (auto* apply = Named<QComboBox>(window, QStringLiteral("Combo2")))
        c.applyPattern = apply->currentIndex();
    return c;
}

ChannelOptions ChannelOptionsFromWindow(const MainWindow& window) {
    ChannelOptions o;
    o.repeatEachFrequency = TextOf(window, "Text2");
    o.repeatEachSet = TextOf(window, "Text3");
    o.repeatProgram = TextOf(window, "Text4");
    o.notes = NotesText(window);
    o.names = window.clientPanel()->names();
    o.dutyCycle = TextOf(window, "Text11");
    o.emails = window.clientPanel()->emails();
    o.multiplier = TextOf(window, "Text14");
    if (auto* apply = Named<QComboBox>(window, QStringLiteral("Combo2")))
        o.applyPattern = apply->currentIndex();
    o.waveform = window.waveformPanel()->waveform();
    o.gate = StateOf(window, QStringLiteral("Check6"));
    o.skipDuplicates = StateOf(window, QStringLiteral("Check13"));
    const ProgramSelection& s = window.selection();
    o.setNames = s.names;
    o.setRows = s.rows;
    o.setFrequencies = s.frequencies;
    o.steps = s.steps;
    return o;
}

RunLogWindow RunLogWindowFrom(const MainWindow& window) {
    RunLogWindow w;
    w.names = window.clientPanel()->names();
    w.emails = window.clientPanel()->emails();
    w.notes = NotesText(window);
    w.programs = window.selection().names;
    w.waveform = window.waveformPanel()->waveform();
    w.gate = StateOf(window, QStringLiteral("Check6")) != 0;
    w.skipDuplicates = StateOf(window, QStringLiteral("Check13")) != 0;
    w.multiplier = TextOf(window, "Text14");
    w.multiplierCaption = CaptionOf(window, "Label52");
    if (auto* apply = Named<QComboBox>(window, QStringLiteral("Combo2")))
        w.applyPattern = apply->currentText();
    w.repeatFrequencyCaption = CaptionOf(window, "Label10");
    w.repeatFrequency = TextOf(window, "Text2");
    w.repeatSetCaption = CaptionOf(window, "Label12");
    w.repeatSet = TextOf(window, "Text3");
    w.repeatProgramCaption = CaptionOf(window, "Label14");
    w.repeatProgram = TextOf(window, "Text4");
    w.dutyCaption = CaptionOf(window, "Label49");
    w.duty = TextOf(window, "Text11");
    return w;
}

} // namespace halvex
