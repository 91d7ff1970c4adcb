// What a long run over many units tells the window that shows its progress.
// Whoever drives the run (the transfer layer, the scan tool) feeds it through
// an adapter; every call comes on the user-interface thread.
#pragma once

#include <QString>

namespace vr6200::app {

class RunProgress {
  public:
    virtual ~RunProgress() = default;
    // A run over `total` units begins; counts start at 0.
    virtual void RunStarted(int total) = 0;
    // Work on one unit began; `label` names it for the user (may be empty).
    virtual void UnitStarted(int unit, const QString& label) = 0;
    // Work on one unit ended, reached or not.
    virtual void UnitEnded(int unit) = 0;
    // Whether the user asked to stop after the running units.
    virtual bool StopRequested() const = 0;
};

}  // namespace vr6200::app
