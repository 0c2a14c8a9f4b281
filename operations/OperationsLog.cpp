#include "operations/OperationsLog.h"

namespace halvex {

Q_LOGGING_CATEGORY(lcOperations, "halvex.operations", QtInfoMsg)

} // namespace halvex
