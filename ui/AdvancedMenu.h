// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace halvex {

class LanguageTable;
struct Configuration;

// The "Advanced Menu" frame (Frame4), hidden until "Advanced" shows it: the last command sent (Label22,
// Label23), the conflict counters (Label41, Label42) and "Reset Values", the number of generators
// (Text5), the refresh rate (Text8), "Reload Database" with the entry count (Label3), the generator list
// (List8, Label44), "Identify Ports", "Rescan Ports" and the close button "X" (Command11).
class AdvancedMenu : public QGroupBox {
    Q_OBJECT
public:
    // The panel's controls in the order Tab visits them.
    std::vector<QWidget*> tabOrder() const;
    // The device list's name for a screen reader: the words of the count under it.
    void nameControls(const LanguageTable& texts);
    // A row of the device list for the device found on the port of a channel (numbered from 1): it shows
    // the device's name and is read out with its channel.
    void addChannelDevice(int channelNumber, const QString& name, const LanguageTable& texts);
    explicit AdvancedMenu(QWidget* parent);

    void showEcho(int channelNumber, const QString& commandText);
    void setTimerConflicts(const QString& text);
    void setWriteConflicts(const QString& text);
    // Label3, the number of loaded database entries.
    void setCountText(const QString& text);

    // The generator count and the refresh rate as the configuration keeps them, and shown from it.
    void readSettings(Configuration& configuration) const;
    void showSettings(const Configuration& configuration);

    QLineEdit* refreshRateField() const { return refreshRate_; }
    QLineEdit* generatorCountField() const { return generatorCount_; }
    QPushButton* reloadButton() const { return reload_; }
    QPushButton* rescanButton() const { return rescan_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* identifyButton() const { return identify_; }
    // Label44, the number of generators found.
    void setGeneratorCountText(const QString& text);
    QListWidget* portList() const { return ports_; }
    // The close button "X" (Command11); Esc inside the menu clicks it.
    QPushButton* closeButton() const { return close_; }

signals:
    // The operator left the refresh rate field after editing it.
    void refreshRateLeft();
    void resetValuesClicked();
    void reloadDatabaseClicked();
    void rescanPortsClicked();
    void identifyPortsClicked();

private:
    static constexpr int ChannelRole = Qt::UserRole + 1;
    static void NameDeviceRow(QListWidgetItem* row, const LanguageTable& texts);
    QLabel* echoChannel_;
    QLabel* echoCommand_;
    QLabel* timerConflicts_;
    QLabel* writeConflicts_;
    QLabel* count_;
    QLineEdit* refreshRate_;
    QLineEdit* generatorCount_;
    QPushButton* reload_;
    QPushButton* rescan_;
    QPushButton* identify_;
    QLabel* generatorsFound_;
    QListWidget* ports_;
    QPushButton* close_;
};

} // namespace halvex
