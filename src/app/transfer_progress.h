// Feeds a progress window from a run of the command layer: the run's unit
// reports (which come on the worker threads) become calls on the
// user-interface thread, which the run's pump delivers; the window's Stop
// sets the run's stop request.
#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "commands/run.h"

namespace vr6200 {
class System;
}

namespace vr6200::app {

class RunProgress;

class TransferProgressFeed : public QObject {
    Q_OBJECT
  public:
    // The units are the configured ones of `system`; Stop sets `stop`.
    TransferProgressFeed(System& system, commands::StopRequest& stop);
    TransferProgressFeed(const TransferProgressFeed&) = delete;
    TransferProgressFeed& operator=(const TransferProgressFeed&) = delete;

    // The window to tell (not owned; may go away first). Starts its run with
    // the number of units.
    void Attach(RunProgress* progress, QObject* progress_object, int total);
    // Asks the run to start no more units.
    void RequestStop() { stop_.Request(); }
    bool StopRequested() const { return stop_.Requested(); }

    // "EX3 (192.168.1.13)": the unit's name and connect address.
    QString Label(int unit) const;

    // The unit at a connect address and port as a credential prompt names
    // it: "Unit 3 of 80, 192.168.1.13".
    QString Describe(const std::string& server, int port) const;

    // From the worker threads: queued to this object, delivered by the run's
    // pump, dropped once it is gone.
    void PostStarted(int unit);
    void PostEnded(int unit);

    // Delivers what the workers reported and has not arrived yet.
    void Flush();

  private:
    struct Report {
        bool started;  // else ended
        int unit;
    };
    void Post(Report report);
    // Delivers the reports the workers left, in their order.
    Q_INVOKABLE void DeliverPending();
    void Started(int unit);
    void Ended(int unit);

    commands::StopRequest& stop_;
    std::map<int, QString> labels_;
    std::map<std::pair<std::string, int>, int> slots_;
    int total_ = 0;
    RunProgress* progress_ = nullptr;
    QPointer<QObject> progress_object_;
    std::mutex pending_mutex_;
    std::deque<Report> pending_;
};

}  // namespace vr6200::app
