// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/ProgramOptions.h"
#include "engine/RefreshRate.h"
#include "i18n/LanguageLoader.h"
#include "persistence/ConfigurationFile.h"

#include <QString>
#include <QStringList>

namespace halvex {

// What start-up and Quit show in the main window and its splash, and what they read from it. The
// window implements it; tests record the calls in order.
class LifecycleView {
public:
    virtual ~LifecycleView() = default;

    // The splash window: `status` in its status label, "v" and the version in its version label, shown.
    virtual void showSplash(const QString& status) = 0;
    // Draws the splash now, for work that holds up the window thread right after.
    virtual void paintSplash() = 0;
    virtual void hideSplash() = 0;

    virtual void setWindowCaption(const QString& caption) = 0;
    // Channel button `channel`: its two-line caption and its tooltip.
    virtual void setChannelCaption(int channel, const QString& caption) = 0;
    virtual void setChannelToolTip(int channel, const QString& toolTip) = 0;

    // The Apply list (Combo2) holds `names` and selects entry `selected`.
    virtual void showApplyPatterns(const QStringList& names, int selected) = 0;
    // Loads the database files and rebuilds the database list through the category filter.
    virtual void readCatalogue() = 0;

    // The refresh rate field (Text8) as typed, and a worked-out rate put in place: the field's text, the
    // timer's interval and the gate label (Label47).
    virtual QString refreshRateText() const = 0;
    virtual void showRefreshRate(const RefreshRate& rate) = 0;
    // The Advanced menu's generator count field, as typed.
    virtual QString generatorCountText() const = 0;

    // What the configuration file keeps, as the controls hold it now; and a configuration shown in the
    // controls, the program lists emptied first (without a new assembly). The Apply entry is not shown
    // here: start-up chooses it once the list is built.
    virtual Configuration configuration() const = 0;
    virtual void showConfiguration(const Configuration& configuration) = 0;

    // The language option button that is selected (Option4 when none is), and a language load's result
    // applied to every window.
    virtual int selectedLanguageOption() const = 0;
    virtual void applyLanguage(const LanguageLoad& load) = 0;

    // Unloads every window: the program ends. Nothing is saved by it.
    virtual void endProgram() = 0;
};

} // namespace halvex
