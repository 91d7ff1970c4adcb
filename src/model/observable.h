// Change notification shared by every model object.
#pragma once

#include <memory>
#include <vector>

#include "model/hints.h"

namespace vr6200 {

class Observable;
class ScopedObservations;

class Observer {
  public:
    virtual ~Observer() = default;
    // hint is null or one of the constants of model/hints.h (or the System itself).
    virtual void Update(Observable* source, Hint hint) = 0;
    // source is being destroyed: compare it, never use it. Default: nothing.
    virtual void OnObservableGone(Observable* /*source*/) {}
};

// One registration of observer with a subject. Unregisters in its destructor. When the subject is
// replaced by a successor (unit model change, port replacement, station type change) the
// registration moves to the successor and the observer gets Update(successor, kHintReplaced).
// When the subject dies, the observer gets OnObservableGone(subject) and subject() becomes null.
class ScopedObservation {
  public:
    explicit ScopedObservation(Observer* observer, Observable* subject = nullptr);
    ~ScopedObservation();
    ScopedObservation(const ScopedObservation&) = delete;
    ScopedObservation& operator=(const ScopedObservation&) = delete;

    void Watch(Observable* subject);  // re-targets; nullptr stops
    void Reset() { Watch(nullptr); }
    Observable* subject() const { return subject_; }
    Observer* observer() const { return observer_; }

  private:
    friend class Observable;
    friend class ScopedObservations;
    Observer* observer_;
    Observable* subject_ = nullptr;
    const ScopedObservations* owner_ = nullptr;  // the collection holding this handle
};

// Many subjects for one observer (a page watching every unit). A subject that is replaced stays
// watched as its successor; one that dies drops out. Add and Contains cost what the subject's own
// handles do, not what the collection holds, so a page can watch thousands of stations.
class ScopedObservations {
  public:
    explicit ScopedObservations(Observer* observer);
    ~ScopedObservations();
    ScopedObservations(const ScopedObservations&) = delete;
    ScopedObservations& operator=(const ScopedObservations&) = delete;

    void Add(Observable* subject);  // no duplicates; nullptr ignored
    void Remove(Observable* subject);
    void Clear();
    bool Contains(const Observable* subject) const;
    std::vector<Observable*> GetSubjects() const;  // the live ones, in order of Add

  private:
    void Prune();  // drops handles whose subject died
    Observer* observer_;
    std::vector<std::unique_ptr<ScopedObservation>> handles_;
    size_t prune_at_ = 16;  // handle count at which Add next drops the empty ones
};

// Setters mark the object changed; NotifyObservers delivers one Update per observer
// in registration order and clears the mark. Observers are not owned.
// Destroying an Observable tells every observer (OnObservableGone) and empties every handle.
// Copies start without observers.
class Observable {
  public:
    Observable() = default;
    Observable(const Observable&) {}
    Observable& operator=(const Observable&) { return *this; }
    virtual ~Observable();

    void AddObserver(Observer* observer);     // no duplicates
    void DeleteObserver(Observer* observer);  // first occurrence
    void DeleteObservers();                   // also empties every handle
    void SetChanged() { changed_ = true; }
    void ClearChanged() { changed_ = false; }
    bool HasChanged() const { return changed_; }
    // Does nothing unless changed. Observers may (un)register, and be destroyed after
    // unregistering, during delivery: one removed before its turn is not told.
    void NotifyObservers(Hint hint = nullptr);
    // Told of every notification delivered, after the observers (null: nobody);
    // a program marks its document changed there. Set before any thread
    // but the caller's exists; called on the notifying thread.
    using NotificationHook = void (*)(Observable* source, Hint hint);
    static void SetNotificationHook(NotificationHook hook);
    int CountObservers() const { return static_cast<int>(observers_.size()); }
    const std::vector<Observer*>& GetObservers() const { return observers_; }
    bool HasObserver(const Observer* observer) const;

    // Hands every observer and every handle over to successor (which takes them after its own),
    // leaving this without observers. Does not notify: the replacing code notifies
    // kHintReplaced on the successor once it is in place.
    void MoveObserversTo(Observable* successor);
    // MoveObserversTo(successor), then Update(successor, kHintReplaced) to every observer of it.
    void ReplaceWith(Observable* successor);

  private:
    friend class ScopedObservation;
    friend class ScopedObservations;
    void AttachHandle(ScopedObservation* handle);
    void DetachHandle(ScopedObservation* handle);

    std::vector<Observer*> observers_;
    std::vector<ScopedObservation*> handles_;
    bool changed_ = false;
};

}  // namespace vr6200
