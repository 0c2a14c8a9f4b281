// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace halvex {

class LanguageTable;
struct ChannelOptions;

// The client panel, the "Channel Data" frame (Frame1): the client's names (Text7), e-mail addresses
// (Text13) and notes (Text6), the selected programs (List2), a "-" button beside each that clears it,
// one that clears the whole panel, "Send Email" and "?" (who is on which channel).
class ClientPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ClientPanel(QWidget* parent);

    QString names() const;
    QString emails() const;
    QString notes() const;
    void setNames(const QString& text);
    void setEmails(const QString& text);
    void setNotes(const QString& text);
    // The names, addresses and notes as a channel's option file keeps them (the notes' line breaks as
    // CR LF), and shown from it. The selection is the browser's and stays out of both.
    void readSettings(ChannelOptions& options) const;
    void showSettings(const ChannelOptions& options);

    // The entries of List2, as the selection holds them.
    void showSelection(const QStringList& entries);

    QLineEdit* namesField() const { return names_; }
    QLineEdit* emailsField() const { return emails_; }
    QPlainTextEdit* notesField() const { return notes_; }

    // The panel's controls that a channel's open control box disables.
    const std::vector<QWidget*>& lockedControls() const { return locked_; }
    // The panel's controls in the order Tab visits them.
    std::vector<QWidget*> tabOrder() const;
    // The names a screen reader gives the programs list and the "-" buttons, which show no words of their
    // own: each clear button is named after the caption of what it clears. In the loaded language.
    void nameControls(const LanguageTable& texts);

signals:
    // Double-click on entry `entry` (from 0) of List2.
    void removeEntryRequested(int entry);
    // The selected programs are to be cleared; the panel moves the focus itself afterwards.
    void clearSelectionRequested();
    void sendEmailRequested();
    void identifyRequested();

private:
    std::vector<QWidget*> locked_;
    QLineEdit* names_;
    QLineEdit* emails_;
    QPlainTextEdit* notes_;
    QListWidget* selection_;
};

} // namespace halvex
