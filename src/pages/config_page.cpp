#include "pages/config_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>

#include "model/system.h"
#include "pages/field_binding.h"

namespace vr6200::pages {

ConfigPage::ConfigPage(QWidget* parent)
    : QWidget(parent), system_watch_(this), watched_(this), deferred_(this) {}

ConfigPage::~ConfigPage() {
    // The page's widgets die after this part of it, in QWidget's destructor:
    // what they emit meanwhile (a field or a cell editor finishing as the
    // focus goes) must not reach the page. The handles unregister themselves.
    for (FieldBinding* binding : findChildren<FieldBinding*>()) {
        binding->Release();
    }
    for (QObject* child : findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, this, nullptr);
    }
}

void ConfigPage::Forget() {
    DropPointers();
    watched_.Clear();
}

void ConfigPage::SetSystem(System* system) {
    Forget();
    system_ = system;
    system_watch_.Watch(system);
    detached_ = false;
    RebuildNow();
}

void ConfigPage::RebuildNow() {
    rebuild_scheduled_ = false;
    rebuilding_ = true;
    Rebuild();
    rebuilding_ = false;
}

void ConfigPage::ScheduleRebuild() {
    if (rebuild_scheduled_) {
        return;
    }
    rebuild_scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Dropped when RebuildNow ran meanwhile; waits for the new
            // content while detached (its announcement asks again).
            if (rebuild_scheduled_ && !detached_) {
                RebuildNow();
            }
        },
        Qt::QueuedConnection);
}

void ConfigPage::Update(Observable* source, Hint hint) {
    if (source == system_ && system_ != nullptr) {
        if (hint == kHintDetaching) {
            // The content is about to go: not one pointer into it survives.
            Forget();
            detached_ = true;
            rebuild_scheduled_ = false;
            return;
        }
        if (hint == static_cast<const void*>(system_)) {
            detached_ = false;
            ScheduleRebuild();
            return;
        }
        if (!detached_) {
            OnSystemUpdate(hint);
        }
        return;
    }
    if (detached_) {
        return;
    }
    if (hint == kHintReplaced) {
        OnWatchedReplaced(source);
        return;
    }
    OnWatchedUpdate(source, hint);
}

void ConfigPage::OnObservableGone(Observable* source) {
    if (source == system_) {
        Forget();
        system_ = nullptr;
        detached_ = false;
        ScheduleRebuild();
        return;
    }
    OnWatchedGone(source);
}

bool ConfigPage::CommitPending() {
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (edit == nullptr || !isAncestorOf(edit)) {
        return true;
    }
    auto* binding = edit->findChild<FieldBinding*>(QString(), Qt::FindDirectChildrenOnly);
    return binding == nullptr || binding->Commit();
}

app::MsgAnswer ConfigPage::ShowMessage(const QString& text, app::MsgIcon icon,
                                       app::MsgButtons buttons) {
    return app::Messages().Show(this, app::MessageRequest{text, app::kAppCaption, icon, buttons});
}

}  // namespace vr6200::pages
