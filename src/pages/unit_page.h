// The base of the pages that show one unit of a kind (an exchange, a
// multi-interface unit) or all units of that kind at once.
//
// The page knows its unit by slot (0: all units of the kind), never by a
// stored pointer: every rebuild looks the unit up again, so a unit replaced
// by a model change or a reloaded system is found afresh. It watches the
// units it shows and rebuilds (coalesced) on any notification from them or
// from the system, keeping a field the user is typing in.
//
// "All" edits: the setters that the collective object forwards go through
// it (limited to the page's kind of unit); the others are applied unit by
// unit here, so that no control shown under "all" reaches one unit only. A
// value that no unit took is refused like a single unit's refusal.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "pages/config_page.h"
#include "pages/field_binding.h"
#include "pages/model_text.h"

class QLineEdit;

namespace vr6200 {
class AllExchange;
class Exchange;
}  // namespace vr6200

namespace vr6200::pages {

enum class UnitKind { kExchange, kMultiInterface, kIpStation };

// Whether `unit` is of `kind` (an exchange: IsExchangeUnit; a
// multi-interface unit: IsMultiInterfaceUnit; an IP station: IsIpStationUnit).
bool IsOfKind(const Exchange* unit, UnitKind kind);

class UnitPage : public ConfigPage {
    Q_OBJECT
  public:
    explicit UnitPage(UnitKind kind, QWidget* parent = nullptr);

    UnitKind Kind() const { return kind_; }
    // Shows the unit in `slot`, or all units of the kind (0), or nothing
    // (-1), and rebuilds now.
    void ShowSlot(int slot);
    int ShownSlot() const { return slot_; }
    bool IsAll() const { return slot_ == 0; }
    // The collective object the "all" edits go through, made on first use by
    // the dialog (and kept by it).
    void SetAllProvider(std::function<AllExchange*()> provider) { all_ = std::move(provider); }

    // The shown unit (null under "all" or nothing).
    Exchange* Unit() const;
    // The units an edit reaches: the shown one, or every unit of the kind.
    std::vector<Exchange*> Targets() const;
    // Whose values the page shows: the unit, or the first one of the kind.
    Exchange* Display() const;

  protected:
    void Rebuild() final;
    void OnSystemUpdate(Hint hint) override;
    void OnWatchedUpdate(Observable* source, Hint hint) override;
    void OnWatchedReplaced(Observable* successor) override;
    void OnWatchedGone(Observable* gone) override;

    // Model -> widgets. `unit` is Display() (null: nothing to show; the page
    // disables itself). `force`: the target changed, a field's unfinished
    // text is dropped.
    virtual void Fill(Exchange* unit, bool force) = 0;
    // Observes more of a shown unit than the unit itself (its ports).
    virtual void WatchMore(Exchange& /*unit*/, std::vector<Observable*>& /*more*/) {}

    // A field bound to the page's unit; reloaded by ReloadFields.
    FieldBinding* Bind(QLineEdit* edit, FieldRule rule);
    void ReloadFields(bool force);

    // Sets a value on the targets: `forward` on the collective object under
    // "all" (when given), else `set` on each target. True when the unit took
    // it, or under "all" when `took` answers true for at least one target.
    // Every target is then notified with `hint`.
    bool Apply(const std::function<int(Exchange&)>& set,
               const std::function<bool(const Exchange&)>& took, Hint hint, bool forward = false);
    void NotifyTargets(Hint hint);

  private:
    UnitKind kind_;
    int slot_ = -1;
    int filled_slot_ = -2;
    const System* filled_system_ = nullptr;
    std::function<AllExchange*()> all_;
    std::vector<FieldBinding*> bindings_;
    // Targets() as found at the start of a rebuild, reused by every field
    // it reloads (the model does not change while the widgets are filled).
    std::vector<Exchange*> rebuild_targets_;
    bool targets_known_ = false;
};

}  // namespace vr6200::pages
