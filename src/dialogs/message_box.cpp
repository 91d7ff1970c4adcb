/*
 * Routes every message through one MessageBoxes object: the one set by the innermost
 * ScopedMessageBoxes, else a function-static QtMessageBoxes. The Qt version shows a failure table
 * when the request lists failures, and otherwise a QMessageBox whose button maps back to
 * MsgAnswer. The recording version keeps each request and pops prepared answers. EscapeAnswer
 * gives the answer for a box closed without a listed button, or for an empty queue.
 */
#include "dialogs/message_box.h"

#include <QMessageBox>

#include "dialogs/dlg_failure_list.h"

namespace vr6200::app {
namespace {

// Not owned; null selects the Qt boxes.
MessageBoxes* installed = nullptr;

QMessageBox::StandardButtons ToQt(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return QMessageBox::Ok;
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only for values outside the enumeration.
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQt(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// YesNo closes as No and Ok as Ok; OkCancel, YesNoCancel and RetryCancel close as Cancel.
MsgAnswer EscapeAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        default:
            return MsgAnswer::Cancel;
    }
}

MsgAnswer QtMessageBoxes::Show(QWidget* parent, const MessageRequest& request) {
    if (!request.failures.empty()) {
        // The failure table replaces the box, so the requested buttons are ignored and the answer
        // is Ok.
        DlgFailureList list(request, parent);
        list.exec();
        return MsgAnswer::Ok;
    }
    QMessageBox box(ToQt(request.icon), request.caption, request.text, ToQt(request.buttons),
                    parent);
    if (request.default_no) {
        box.setDefaultButton(QMessageBox::No);
    }
    switch (box.exec()) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Retry:
            return MsgAnswer::Retry;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        default:
            // Any result that is not a listed button maps to the answer closing the box gives.
            return EscapeAnswer(request.buttons);
    }
}

MsgAnswer RecordingMessageBoxes::Show(QWidget*, const MessageRequest& request) {
    shown_.push_back(request);
    if (answers_.empty()) {
        return EscapeAnswer(request.buttons);
    }
    // Answers are used in the order queued.
    const MsgAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::vector<QString> RecordingMessageBoxes::Texts() const {
    std::vector<QString> texts;
    for (const MessageRequest& request : shown_) {
        texts.push_back(request.text);
    }
    return texts;
}

MessageBoxes& Messages() {
    static QtMessageBoxes qt_boxes;
    return installed ? *installed : qt_boxes;
}

// The previous pointer is saved so nested guards restore in reverse order.
ScopedMessageBoxes::ScopedMessageBoxes(MessageBoxes& boxes) : previous_(installed) {
    installed = &boxes;
}

ScopedMessageBoxes::~ScopedMessageBoxes() {
    installed = previous_;
}

MsgAnswer ShowMessage(QWidget* parent, const QString& text, MsgIcon icon, MsgButtons buttons,
                      const QString& caption) {
    // default_no stays false and failures stay empty.
    return Messages().Show(parent, MessageRequest{text, caption, icon, buttons});
}

}  // namespace vr6200::app
