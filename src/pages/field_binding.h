// One edit field of a page bound to one model value.
//
// The field shows what `read` answers. When the user leaves the field or
// presses Enter in it, a changed text is applied: a numeric field first
// passes its range check (refused with the one standard message, "Enter
// number. (1-80)"), then `write` parses the text and calls the model's
// setter, which stays the only judge. An accepted value is shown again as the
// model formats it. A refused one restores the previous value, shows the
// message, and gives the field the focus back with its whole text selected.
//
// Validators only filter characters (digits, dots, length): a range check in
// a validator would keep "300" from ever finishing the edit, and the model
// would never hear of it.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "pages/deferred_message.h"

class QLineEdit;

namespace vr6200::pages {

struct FieldRule {
    // Model -> text.
    std::function<QString()> read;
    // Text -> model; false when the model refused. Runs only on changed
    // text that passed the range check.
    std::function<bool(const QString&)> write;
    // Shown when `write` refuses; empty: the value is restored silently.
    QString refusal;
    // Numeric fields: the range checked before `write` (the text is a
    // decimal number within it, else the standard message).
    std::optional<int> min;
    std::optional<int> max;
    // A top that moves with the model (asked at each check); overrides max.
    std::function<int()> max_of;
    // Characters the field takes at all (a regular expression for the whole
    // text, e.g. "[0-9]{0,2}"); empty: any.
    QString allowed;
};

// "Enter number. (%1-%2)": the one message of a range check.
QString RangeMessage(int min, int max);

// Shows `text` in `edit` as setText does (the field no longer counts as
// modified), but leaves a field that already shows it alone: no new text
// layout, no repaint, the cursor where it was.
void ShowText(QLineEdit* edit, const QString& text);

class FieldBinding : public QObject {
    Q_OBJECT
  public:
    // Lives as a child of the field.
    FieldBinding(QLineEdit* edit, FieldRule rule);

    QLineEdit* Edit() const { return edit_; }

    // Shows the model's value. A field holding the user's unfinished text
    // keeps it unless `force`.
    void Reload(bool force = false);
    // Applies the field's changed text now (what leaving the field does).
    // True when there was nothing to apply or the model took it.
    bool Commit();
    // Stops following the field and the model (the page is going away).
    void Release();

  signals:
    // The model took a new value from the field.
    void Applied();
    // The model (or the range check) refused the field's text.
    void Refused();

  private:
    void Refuse(const QString& message);

    QLineEdit* edit_;
    FieldRule rule_;
    DeferredMessage message_;
    bool applying_ = false;
};

}  // namespace vr6200::pages
