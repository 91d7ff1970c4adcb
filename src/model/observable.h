// Change notification shared by every model object.
#pragma once

#include <vector>

#include "model/hints.h"

namespace vr6200 {

class Observable;

class Observer {
  public:
    virtual ~Observer() = default;
    // hint is null or one of the constants of model/hints.h (or the System itself).
    virtual void Update(Observable* source, Hint hint) = 0;
};

// Setters mark the object changed; NotifyObservers delivers one Update per observer
// in registration order and clears the mark. Observers are not owned.
class Observable {
  public:
    virtual ~Observable() = default;

    void AddObserver(Observer* observer);     // no duplicates
    void DeleteObserver(Observer* observer);  // first occurrence
    void DeleteObservers() { observers_.clear(); }
    void SetChanged() { changed_ = true; }
    void ClearChanged() { changed_ = false; }
    bool HasChanged() const { return changed_; }
    // Does nothing unless changed. Observers may (un)register during delivery.
    void NotifyObservers(Hint hint = nullptr);
    int CountObservers() const { return static_cast<int>(observers_.size()); }
    const std::vector<Observer*>& GetObservers() const { return observers_; }

  private:
    std::vector<Observer*> observers_;
    bool changed_ = false;
};

}  // namespace vr6200
