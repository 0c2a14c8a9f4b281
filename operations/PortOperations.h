// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace halvex {

class GeneratorDiscovery;
class LanguageTable;

// What "Rescan Ports" and "Identify Ports" show and read in the window.
class PortsView {
public:
    virtual ~PortsView() = default;
    // The Advanced menu's "Rescan Ports" (Command14) and "Identify Ports" (Command13).
    virtual void setRescanEnabled(bool enabled) = 0;
    virtual void setIdentifyEnabled(bool enabled) = 0;
    // The splash window: `status` in its status label, shown without waiting; and hidden.
    virtual void showSplash(const QString& status) = 0;
    virtual void hideSplash() = 0;
    // The Advanced menu's generator count field, as typed.
    virtual QString generatorCountText() const = 0;
};

// The Advanced menu's two port buttons, each in its order of steps around the generator search.
class PortOperations {
public:
    PortOperations(GeneratorDiscovery& discovery, const LanguageTable& texts, PortsView& view)
        : discovery_(discovery), texts_(texts), view_(view) {}

    // "Rescan Ports": the button is disabled and the splash says "Scanning USB ports ..." while the
    // ports without a generator are searched for as many generators as the count field asks for.
    void RescanPorts();
    // "Identify Ports": the button is disabled while the generators show their channel numbers.
    void IdentifyPorts();

private:
    GeneratorDiscovery& discovery_;
    const LanguageTable& texts_;
    PortsView& view_;
};

} // namespace halvex
