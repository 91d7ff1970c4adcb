/*
 * Maps the system's configured exchanges to progress labels and to their connect address and port,
 * then carries the workers' start and end reports to the progress window on this object's thread.
 * Reports are queued under a mutex, and each parameterless queued call drains the whole queue. One
 * delivery can therefore handle several reports, and later calls may find the queue empty. The
 * window is called only while both pointers are set and its QObject still exists.
 */
#include "app/transfer_progress.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstring>

#include "dialogs/dlg_save.h"
#include "dialogs/run_progress.h"
#include "http/exchange_transfer.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/system.h"

namespace vr6200::app {

TransferProgressFeed::TransferProgressFeed(System& system, commands::StopRequest& stop)
    : stop_(stop) {
    // Slots run from 1 to GetMaxExchange. Empty slots and those with the none model are skipped,
    // so total_ counts configured units until Attach replaces it.
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        Exchange* exchange = system.GetExchange(slot);
        if (!exchange || std::strcmp(exchange->GetModelName(), kModelNone) == 0) {
            continue;
        }
        // Built here only to read the unit's name and connect address.
        const http::ExchangeTransfer unit(*exchange, nullptr);
        const http::UnitAddress address = unit.ConnectAddress();
        // When two units share an address and port, emplace keeps the first slot.
        slots_.emplace(std::make_pair(address.address, address.port), slot);
        labels_[slot] = QStringLiteral("%1 (%2)").arg(FromLatin1(unit.Name()),
                                                      FromLatin1(unit.ConnectAddress().address));
    }
    total_ = static_cast<int>(labels_.size());
}

void TransferProgressFeed::Attach(RunProgress* progress, QObject* progress_object, int total) {
    progress_ = progress;
    progress_object_ = progress_object;
    // Replaces the constructor's count. This is also the "of N" in Describe.
    total_ = total;
    if (progress_ && progress_object_) {
        progress_->RunStarted(total_);
    }
}

void TransferProgressFeed::PostStarted(int unit) {
    Post({true, unit});
}

void TransferProgressFeed::PostEnded(int unit) {
    Post({false, unit});
}

void TransferProgressFeed::Post(Report report) {
    {
        std::lock_guard lock(pending_mutex_);
        pending_.push_back(report);
    }
    // The queued call carries nothing: the reports travel under our own
    // lock, which the thread checkers see.
    QMetaObject::invokeMethod(this, "DeliverPending", Qt::QueuedConnection);
}

void TransferProgressFeed::DeliverPending() {
    std::deque<Report> reports;
    {
        std::lock_guard lock(pending_mutex_);
        // Swapping under the lock takes the whole queue at once, so Started and Ended run outside
        // the lock and in posted order.
        reports.swap(pending_);
    }
    for (const Report& report : reports) {
        if (report.started) {
            Started(report.unit);
        } else {
            Ended(report.unit);
        }
    }
}

QString TransferProgressFeed::Label(int unit) const {
    const auto found = labels_.find(unit);
    return found == labels_.end() ? QString() : found->second;
}

QString TransferProgressFeed::Describe(const std::string& server, int port) const {
    const auto found = slots_.find({server, port});
    if (found == slots_.end()) {
        // An address and port that no configured unit has are named as they are.
        return tr("Unit at %1, port %2").arg(FromLatin1(server)).arg(port);
    }
    return tr("Unit %1 of %2, %3").arg(found->second).arg(total_).arg(FromLatin1(server));
}

void TransferProgressFeed::Flush() {
    // Runs the queued DeliverPending calls first, then drains once more for reports posted after
    // them.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    DeliverPending();
}

void TransferProgressFeed::Started(int unit) {
    if (progress_ && progress_object_) {
        progress_->UnitStarted(unit, Label(unit));
    }
}

void TransferProgressFeed::Ended(int unit) {
    if (progress_ && progress_object_) {
        progress_->UnitEnded(unit);
    }
}

}  // namespace vr6200::app
