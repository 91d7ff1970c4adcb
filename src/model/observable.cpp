#include "model/observable.h"

#include <algorithm>

namespace vr6200 {

void Observable::AddObserver(Observer* observer) {
    if (observer == nullptr) {
        return;
    }
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void Observable::DeleteObserver(Observer* observer) {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it != observers_.end()) {
        observers_.erase(it);
    }
}

void Observable::NotifyObservers(Hint hint) {
    if (!changed_) {
        return;
    }
    changed_ = false;
    // A copy: an observer may register or unregister while being told.
    const std::vector<Observer*> snapshot = observers_;
    for (Observer* observer : snapshot) {
        observer->Update(this, hint);
    }
}

}  // namespace vr6200
