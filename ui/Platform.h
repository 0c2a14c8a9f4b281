#pragma once

#include "support/InstanceGuard.h"
#include "support/ProgramLauncher.h"

#include <QLockFile>
#include <QString>

#include <memory>

class QWidget;

namespace halvex {

// A lock file in the user's runtime folder (or the temporary folder). A copy that crashed leaves a lock
// whose process is gone; the next start takes it over instead of being refused.
class LockFileInstanceGuard : public InstanceGuard {
public:
    LockFileInstanceGuard();
    explicit LockFileInstanceGuard(const QString& path);
    bool acquire() override;

private:
    std::unique_ptr<QLockFile> lock_;
};

class DetachedLauncher : public ProgramLauncher {
public:
    bool startDetached(const QString& program, QString* why) override;
};

// A message that tells the operator something without stopping their work: it stays up until they
// close it, and the program goes on meanwhile.
void ShowNotice(QWidget* parent, const QString& title, const QString& text);

} // namespace halvex
