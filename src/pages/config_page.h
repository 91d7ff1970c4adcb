// The base of the configuration pages.
//
// A page shows one System and follows it:
// - SetSystem attaches (observing the system through a handle that
//   unregisters itself) and rebuilds the page at once; null detaches.
// - The system's "detaching" notice (before New, Open, Close or Download
//   clears it) makes the page drop every model pointer it holds at once; it
//   then ignores its objects until the system announces itself as the hint
//   (the new content stands), which rebuilds the page.
// - Any other reason to rebuild is coalesced: one rebuild per turn of the
//   event loop, with the page as the context object, so a rebuild still
//   waiting when the page dies is dropped.
// - Model objects the page shows are observed through Watched(), whose
//   handles follow a replaced object to its successor and empty themselves
//   when it dies; the page hears of both (OnWatchedReplaced, OnWatchedGone)
//   and never keeps a pointer to a dead object.
// Messages go through the program's message boxes (app::Messages()), so the
// tests answer them.
#pragma once

#include <QWidget>

#include "dialogs/message_box.h"
#include "model/observable.h"
#include "pages/deferred_message.h"

namespace vr6200 {
class System;
}

namespace vr6200::pages {

class ConfigPage : public QWidget, public Observer {
    Q_OBJECT
  public:
    explicit ConfigPage(QWidget* parent = nullptr);
    ~ConfigPage() override;

    // Attaches to `system` (null: none) and rebuilds the page now.
    void SetSystem(System* system);
    System* CurrentSystem() const { return system_; }
    // Between the system's "detaching" notice and its next announcement.
    bool Detached() const { return detached_; }

    // Applies the focused field's unfinished text through its binding.
    // False when the model refused it: the caller (a tab switch, Save,
    // Upload) stays on the page.
    virtual bool CommitPending();

    // Whether a coalesced rebuild waits for the next turn of the event loop.
    bool RebuildPending() const { return rebuild_scheduled_; }

    // Observer (final: pages override the hooks below).
    void Update(Observable* source, Hint hint) final;
    void OnObservableGone(Observable* source) final;

  protected:
    // Model -> widgets, the whole page. CurrentSystem() may be null. Runs
    // with Rebuilding() set.
    virtual void Rebuild() = 0;
    // Forget every pointer into the system's content (units, stations,
    // ports, rows that name them). Watched() is cleared by the base.
    virtual void DropPointers() {}
    // The system notified something else than itself or "detaching" (a
    // setting of the system, or a unit as the hint).
    virtual void OnSystemUpdate(Hint /*hint*/) {}
    // A watched object notified a change.
    virtual void OnWatchedUpdate(Observable* /*source*/, Hint /*hint*/) {}
    // A watched object was replaced by `successor` (already watched).
    virtual void OnWatchedReplaced(Observable* /*successor*/) {}
    // A watched object died: compare `gone`, never use it.
    virtual void OnWatchedGone(Observable* /*gone*/) {}

    ScopedObservations& Watched() { return watched_; }
    // One rebuild on the next turn of the event loop, however often asked.
    void ScheduleRebuild();
    // Rebuild now (drops a scheduled one).
    void RebuildNow();
    // Set while Rebuild runs: the widgets' change signals are the page's own.
    bool Rebuilding() const { return rebuilding_; }

    // A message box now, titled "VR-6200 Software".
    app::MsgAnswer ShowMessage(const QString& text, app::MsgIcon icon = app::MsgIcon::Warning,
                               app::MsgButtons buttons = app::MsgButtons::Ok);
    // A message once the current focus change has settled.
    DeferredMessage& Deferred() { return deferred_; }

  private:
    void Forget();

    System* system_ = nullptr;
    ScopedObservation system_watch_;
    ScopedObservations watched_;
    DeferredMessage deferred_;
    bool detached_ = false;
    bool rebuild_scheduled_ = false;
    bool rebuilding_ = false;
};

}  // namespace vr6200::pages
