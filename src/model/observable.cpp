/*
 * Observer registration and change delivery for model objects, plus handles that unregister
 * themselves. An Observable keeps its observers in registration order and also lists the
 * ScopedObservation handles that point at it. AttachHandle puts each handle's observer into that
 * observer list too. NotifyObservers walks a snapshot of the observers and then calls the
 * process-wide hook. Replacement moves both observers and handles to a successor, so handle
 * holders keep watching without registering again. ScopedObservations owns many handles for one
 * observer and asks a subject's own handle list whether it already watches that subject.
 */
#include "model/observable.h"

#include <algorithm>

namespace vr6200 {

// ---- Observable ----

Observable::~Observable() {
    // One observer at a time, its handles emptied before it is told: it may re-target them, and
    // it may unregister or destroy other observers (who then are not told).
    while (!observers_.empty()) {
        // The front observer is taken and erased before the call, so the loop still ends when the
        // observer unregisters itself or others during OnObservableGone.
        Observer* observer = observers_.front();
        observers_.erase(observers_.begin());
        std::erase_if(handles_, [observer](ScopedObservation* handle) {
            if (handle->observer_ != observer) {
                return false;
            }
            handle->subject_ = nullptr;
            return true;
        });
        observer->OnObservableGone(this);
    }
    // This catches handles whose observer left the list without detaching, so none of them keeps
    // pointing at this dying object.
    for (ScopedObservation* handle : handles_) {
        handle->subject_ = nullptr;
    }
}

bool Observable::HasObserver(const Observer* observer) const {
    return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

void Observable::AddObserver(Observer* observer) {
    // Null is ignored and a repeated observer is kept once, so each observer gets a single Update
    // per notification.
    if (observer != nullptr && !HasObserver(observer)) {
        observers_.push_back(observer);
    }
}

void Observable::DeleteObserver(Observer* observer) {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it != observers_.end()) {
        observers_.erase(it);
    }
}

void Observable::DeleteObservers() {
    // The emptied handles stay with their holders; a later Watch or destructor sees a null subject
    // and never touches this object.
    for (ScopedObservation* handle : handles_) {
        handle->subject_ = nullptr;
    }
    handles_.clear();
    observers_.clear();
}

namespace {
Observable::NotificationHook notification_hook = nullptr;
}  // namespace

void Observable::SetNotificationHook(NotificationHook hook) {
    notification_hook = hook;
}

void Observable::NotifyObservers(Hint hint) {
    if (!changed_) {
        return;
    }
    // The mark is cleared before delivery, so an observer that sets it again during Update causes
    // a later notification instead of losing it.
    changed_ = false;
    // A copy: an observer may register or unregister while being told.
    const std::vector<Observer*> snapshot = observers_;
    for (Observer* observer : snapshot) {
        // An observer that an earlier one removed in this round is skipped; one added during the
        // round is not in the snapshot and waits for the next round.
        if (HasObserver(observer)) {
            observer->Update(this, hint);
        }
    }
    if (notification_hook) {
        notification_hook(this, hint);
    }
}

void Observable::MoveObserversTo(Observable* successor) {
    if (successor == nullptr || successor == this) {
        return;
    }
    // AddObserver skips observers the successor already has, so an observer that watched both
    // objects ends up registered once.
    for (Observer* observer : observers_) {
        successor->AddObserver(observer);
    }
    observers_.clear();
    for (ScopedObservation* handle : handles_) {
        handle->subject_ = successor;
        successor->handles_.push_back(handle);
    }
    handles_.clear();
}

void Observable::ReplaceWith(Observable* successor) {
    if (successor == nullptr || successor == this) {
        return;
    }
    MoveObserversTo(successor);
    // The successor is marked first because NotifyObservers does nothing otherwise; its own
    // earlier observers are told as well.
    successor->SetChanged();
    successor->NotifyObservers(kHintReplaced);
}

void Observable::AttachHandle(ScopedObservation* handle) {
    handles_.push_back(handle);
    AddObserver(handle->observer_);
}

void Observable::DetachHandle(ScopedObservation* handle) {
    auto it = std::find(handles_.begin(), handles_.end(), handle);
    if (it == handles_.end()) {
        return;
    }
    handles_.erase(it);
    // The observer stays registered while another handle of it watches this subject.
    const bool another =
        std::any_of(handles_.begin(), handles_.end(),
                    [&](const ScopedObservation* h) { return h->observer_ == handle->observer_; });
    // Example: an observer has two handles on this subject; detaching the first leaves the second,
    // so the observer still gets Update.
    if (!another) {
        DeleteObserver(handle->observer_);
    }
}

// ---- ScopedObservation ----

ScopedObservation::ScopedObservation(Observer* observer, Observable* subject)
    : observer_(observer) {
    Watch(subject);
}

ScopedObservation::~ScopedObservation() {
    Watch(nullptr);
}

void ScopedObservation::Watch(Observable* subject) {
    // Re-targeting to the current subject does nothing; a handle with a null observer never
    // attaches, so its subject() stays null.
    if (subject == subject_) {
        return;
    }
    if (subject_ != nullptr) {
        subject_->DetachHandle(this);
        subject_ = nullptr;
    }
    if (subject != nullptr && observer_ != nullptr) {
        subject_ = subject;
        subject->AttachHandle(this);
    }
}

// ---- ScopedObservations ----

ScopedObservations::ScopedObservations(Observer* observer) : observer_(observer) {}

ScopedObservations::~ScopedObservations() {
    Clear();
}

void ScopedObservations::Prune() {
    // This drops handles emptied by their subject's death or by DeleteObservers; a handle moved to
    // a successor still has a subject and stays.
    std::erase_if(handles_, [](const std::unique_ptr<ScopedObservation>& h) {
        return h->subject() == nullptr;
    });
}

void ScopedObservations::Add(Observable* subject) {
    if (subject == nullptr || Contains(subject)) {
        return;
    }
    // Empty handles are dropped now and then, not on every Add.
    if (handles_.size() >= prune_at_) {
        Prune();
        // Example: at 16 handles with 4 empty, Prune leaves 12 and the next prune waits for 24
        // handles; the floor of 16 stops small collections from pruning on every Add.
        prune_at_ = std::max<size_t>(16, 2 * handles_.size());
    }
    auto handle = std::make_unique<ScopedObservation>(observer_);
    // owner_ is set before Watch, so once the handle is attached the subject's handle list shows
    // this collection as a watcher and Contains finds it.
    handle->owner_ = this;
    handle->Watch(subject);
    handles_.push_back(std::move(handle));
}

void ScopedObservations::Remove(Observable* subject) {
    if (subject == nullptr) {
        return;
    }
    // Each matching handle is destroyed here, and its destructor detaches it from the subject.
    std::erase_if(handles_, [&](const std::unique_ptr<ScopedObservation>& h) {
        return h->subject() == subject;
    });
}

void ScopedObservations::Clear() {
    handles_.clear();
}

bool ScopedObservations::Contains(const Observable* subject) const {
    // The subject knows its handles; one of them is ours when it is watched from here.
    return subject != nullptr &&
           std::any_of(subject->handles_.begin(), subject->handles_.end(),
                       [&](const ScopedObservation* h) { return h->owner_ == this; });
}

// Handles emptied since the last Prune are still held, so they are skipped here.
std::vector<Observable*> ScopedObservations::GetSubjects() const {
    std::vector<Observable*> subjects;
    for (const auto& h : handles_) {
        if (h->subject() != nullptr) {
            subjects.push_back(h->subject());
        }
    }
    return subjects;
}

}  // namespace vr6200
