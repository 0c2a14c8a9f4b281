// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/PortOperations.h"

#include "engine/GeneratorDiscovery.h"
#include "i18n/LanguageTable.h"

namespace halvex {

// Keeps a port button disabled for as long as its call into the generator discovery runs; a rescan
// also shows the splash before the search and hides it after.
void PortOperations::RescanPorts() {
    view_.setRescanEnabled(false);
    view_.showSplash(texts_.text(u"MSG10"));
    discovery_.ScanForGenerators(view_.generatorCountText());
    view_.hideSplash();
    view_.setRescanEnabled(true);
}

void PortOperations::IdentifyPorts() {
    view_.setIdentifyEnabled(false);
    discovery_.IdentifyPorts();
    view_.setIdentifyEnabled(true);
}

} // namespace halvex
