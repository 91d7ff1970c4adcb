// Feeds a progress window from a transfer run: the transfer layer's
// callbacks (called on the worker threads) become calls on the
// user-interface thread, which the run's pump delivers; the window's Stop
// sets the run's stop request.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "http/exchange_transfer.h"

namespace vr6200 {
class System;
}

namespace vr6200::app {

class RunProgress;

class TransferProgressFeed : public QObject {
    Q_OBJECT
  public:
    // Installs its callbacks and the stop request into `environment` for its
    // lifetime; the units are the configured ones of `system`.
    TransferProgressFeed(http::TransferEnvironment& environment, System& system);
    ~TransferProgressFeed() override;
    TransferProgressFeed(const TransferProgressFeed&) = delete;
    TransferProgressFeed& operator=(const TransferProgressFeed&) = delete;

    // The window to tell (not owned; may go away first). Starts its run with
    // the number of units.
    void Attach(RunProgress* progress, QObject* progress_object);
    // Asks the run to start no more units.
    void RequestStop() { stop_->store(true); }
    bool StopRequested() const { return stop_->load(); }

    // "EX3 (192.168.1.13)": the unit's name and connect address.
    QString Label(int unit) const;

    // The unit at a connect address and port as a credential prompt names
    // it: "Unit 3 of 80, 192.168.1.13".
    QString Describe(const std::string& server, int port) const;

    // Delivers what the workers reported and has not arrived yet.
    void Flush();

  private:
    void Started(int unit);
    void Ended(int unit);

    http::TransferEnvironment& environment_;
    http::TransferEnvironment saved_;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    std::map<int, QString> labels_;
    std::map<std::pair<std::string, int>, int> slots_;
    int total_ = 0;
    RunProgress* progress_ = nullptr;
    QPointer<QObject> progress_object_;
};

}  // namespace vr6200::app
