// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/GeneratorModel.h"

namespace halvex {

const std::vector<const GeneratorModel*>& GeneratorModels() {
    // A new kind of generator is one more file with its model, one more entry here and its line in
    // CMakeLists.txt. The list is never
    // destroyed: the program's end through exit() (a lost display) still silences every generator with
    // it, after the objects made since the end was watched for are gone.
    static const auto* const models = new std::vector<const GeneratorModel*>{&DdsGeneratorModel()};
    return *models;
}

const GeneratorModel* FindGeneratorModel(QStringView deviceName) {
    for (const GeneratorModel* model : GeneratorModels())
        if (model->isAdapter(deviceName))
            return model;
    return nullptr;
}

std::optional<QString> AdapterNameForVendor(quint16 usbVendorId) {
    for (const GeneratorModel* model : GeneratorModels())
        if (auto name = model->adapterName(usbVendorId))
            return name;
    return std::nullopt;
}

} // namespace halvex
