#include "pages/field_binding.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace vr6200::pages {

QString RangeMessage(int min, int max) {
    return QObject::tr("Enter number. (%1-%2)").arg(min).arg(max);
}

void ShowText(QLineEdit* edit, const QString& text) {
    if (edit->text() == text) {
        edit->setModified(false);
        return;
    }
    edit->setText(text);
}

FieldBinding::FieldBinding(QLineEdit* edit, FieldRule rule)
    : QObject(edit), edit_(edit), rule_(std::move(rule)), message_(edit) {
    if (!rule_.allowed.isEmpty()) {
        edit_->setValidator(
            new QRegularExpressionValidator(QRegularExpression(rule_.allowed), edit_));
    }
    // Emitted on Enter and when the focus leaves, also for unchanged text.
    connect(edit_, &QLineEdit::editingFinished, this, [this] { Commit(); });
    Reload(true);
}

void FieldBinding::Reload(bool force) {
    if (!force && edit_->isModified()) {
        return;  // the user's unfinished text stays
    }
    ShowText(edit_, rule_.read ? rule_.read() : QString());  // also clears "modified"
}

void FieldBinding::Release() {
    disconnect(edit_, nullptr, this, nullptr);
    rule_ = FieldRule{};
    applying_ = true;  // nothing is applied any more
}

bool FieldBinding::Commit() {
    // A box shown by a handler moves the focus and may finish the field again.
    if (applying_ || !edit_->isModified()) {
        return true;
    }
    applying_ = true;
    const QString text = edit_->text();
    bool accepted = false;
    QString message;
    if (rule_.min || rule_.max || rule_.max_of) {
        const int min = rule_.min.value_or(0);
        const int max = rule_.max_of ? rule_.max_of() : rule_.max.value_or(0);
        bool number = false;
        const int value = text.trimmed().toInt(&number);
        if (!number || value < min || value > max) {
            message = RangeMessage(min, max);
        }
    }
    if (message.isEmpty()) {
        accepted = rule_.write && rule_.write(text);
        if (!accepted) {
            message = rule_.refusal;
        }
    }
    // `write` may have notified the page, which reloaded it: the field's
    // state is set here in any case.
    if (accepted) {
        Reload(true);
        applying_ = false;
        emit Applied();
        return true;
    }
    Refuse(message);
    applying_ = false;
    emit Refused();
    return false;
}

void FieldBinding::Refuse(const QString& message) {
    Reload(true);
    // Focus back and the whole text selected once the focus change that
    // finished the field is over (and after the message, if any).
    QPointer<QLineEdit> edit(edit_);
    auto focus_back = [edit] {
        if (edit && edit->isEnabled() && edit->isVisible()) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
    };
    if (message.isEmpty()) {
        QMetaObject::invokeMethod(edit_, focus_back, Qt::QueuedConnection);
    } else {
        message_.PostWarning(message, focus_back);
    }
}

}  // namespace vr6200::pages
