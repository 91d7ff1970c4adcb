/*
 * Implements the shared part of the per-kind unit pages: working out which units the page shows
 * from its slot, watching them, and writing edits to them. Rebuild computes the target list once
 * and caches it while Fill runs, so Targets and Display answer from that cache. It subscribes
 * again only when the watched set differs, and forces the fields to reload when the slot or the
 * system changed. Every notification just schedules a rebuild. Apply writes a value to the shown
 * unit or, under "all", through the collective object or unit by unit, and then notifies each
 * target.
 */
#include "pages/unit_page.h"

#include <QLineEdit>
#include <algorithm>

#include "model/all_exchange.h"
#include "model/exchange.h"
#include "model/system.h"

namespace vr6200::pages {

// Each kind maps to one predicate with no exclusions, so a unit that answers true to two
// predicates counts as both kinds here.
bool IsOfKind(const Exchange* unit, UnitKind kind) {
    if (unit == nullptr) {
        return false;
    }
    switch (kind) {
        case UnitKind::kExchange:
            return unit->IsExchangeUnit() != 0;
        case UnitKind::kMultiInterface:
            return unit->IsMultiInterfaceUnit() != 0;
        case UnitKind::kIpStation:
            return unit->IsIpStationUnit() != 0;
    }
    return false;
}

UnitPage::UnitPage(UnitKind kind, QWidget* parent) : ConfigPage(parent), kind_(kind) {}

void UnitPage::ShowSlot(int slot) {
    slot_ = slot;
    RebuildNow();
}

Exchange* UnitPage::Unit() const {
    System* system = CurrentSystem();
    // There is no unit when detached, when the slot is 0 or negative, or when the unit in the slot
    // is of another kind.
    if (system == nullptr || Detached() || slot_ <= 0) {
        return nullptr;
    }
    Exchange* unit = system->GetExchange(slot_);
    return IsOfKind(unit, kind_) ? unit : nullptr;
}

std::vector<Exchange*> UnitPage::Targets() const {
    if (targets_known_) {
        return rebuild_targets_;
    }
    std::vector<Exchange*> targets;
    System* system = CurrentSystem();
    if (system == nullptr || Detached()) {
        return targets;
    }
    if (slot_ > 0) {
        if (Exchange* unit = Unit()) {
            targets.push_back(unit);
        }
        return targets;
    }
    // A negative slot gives an empty list.
    if (slot_ == 0) {
        for (Exchange* unit : system->GetUnits()) {
            if (IsOfKind(unit, kind_)) {
                targets.push_back(unit);
            }
        }
    }
    return targets;
}

Exchange* UnitPage::Display() const {
    if (targets_known_) {
        return rebuild_targets_.empty() ? nullptr : rebuild_targets_.front();
    }
    const std::vector<Exchange*> targets = Targets();
    return targets.empty() ? nullptr : targets.front();
}

void UnitPage::Rebuild() {
    rebuild_targets_ = Targets();
    targets_known_ = true;
    // Watched again only when the set changed (a switch, a unit replaced).
    std::vector<Observable*> watch;
    for (Exchange* unit : rebuild_targets_) {
        watch.push_back(unit);
        WatchMore(*unit, watch);
    }
    watch.erase(std::remove(watch.begin(), watch.end(), nullptr), watch.end());
    // The ordered lists are compared so that a rebuild with unchanged targets does not unsubscribe
    // and subscribe again.
    if (Watched().GetSubjects() != watch) {
        Watched().Clear();
        for (Observable* subject : watch) {
            Watched().Add(subject);
        }
    }
    // filled_slot_ starts at -2, which differs from the initial slot of -1, so the first rebuild
    // always forces.
    const bool force = filled_slot_ != slot_ || filled_system_ != CurrentSystem();
    filled_slot_ = slot_;
    filled_system_ = CurrentSystem();
    Exchange* unit = Display();
    setEnabled(unit != nullptr);
    Fill(unit, force);
    // The cache is valid only during Fill; later calls look the units up again.
    targets_known_ = false;
    rebuild_targets_.clear();
}

void UnitPage::OnSystemUpdate(Hint) {
    ScheduleRebuild();
}
void UnitPage::OnWatchedUpdate(Observable*, Hint) {
    ScheduleRebuild();
}
void UnitPage::OnWatchedReplaced(Observable*) {
    ScheduleRebuild();
}
void UnitPage::OnWatchedGone(Observable*) {
    ScheduleRebuild();
}

FieldBinding* UnitPage::Bind(QLineEdit* edit, FieldRule rule) {
    auto* binding = new FieldBinding(edit, std::move(rule));
    bindings_.push_back(binding);
    return binding;
}

void UnitPage::ReloadFields(bool force) {
    for (FieldBinding* binding : bindings_) {
        binding->Reload(force);
    }
}

bool UnitPage::Apply(const std::function<int(Exchange&)>& set,
                     const std::function<bool(const Exchange&)>& took, Hint hint, bool forward) {
    const std::vector<Exchange*> targets = Targets();
    bool accepted = false;
    if (!IsAll()) {
        // For a single unit, the value is accepted when set answers non-zero.
        accepted = !targets.empty() && set(*targets.front()) != 0;
    } else {
        // The collective object is used only when forward is set, a provider exists and it answers
        // non-null. Otherwise set runs on each target, and its results are ignored.
        AllExchange* all = forward && all_ ? all_() : nullptr;
        if (all != nullptr) {
            set(*all);
        } else {
            for (Exchange* unit : targets) {
                set(*unit);
            }
        }
        for (Exchange* unit : targets) {
            // With no took, any target at all means accepted. With no targets, the value is
            // refused.
            accepted = accepted || !took || took(*unit);
        }
    }
    // Targets are notified even when nothing took the value.
    NotifyTargets(hint);
    return accepted;
}

void UnitPage::NotifyTargets(Hint hint) {
    for (Exchange* unit : Targets()) {
        unit->NotifyObservers(hint);
    }
}

}  // namespace vr6200::pages
