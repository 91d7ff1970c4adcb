/*
 * Collects one collective change of stations through a dialog with a range choice, three check
 * boxes that each enable one field, and OK/Cancel. Follow keeps each field enabled only while its
 * box is ticked. Choices reads the widgets into a CollectiveChoices. accept runs Choices, checks
 * the name length and the start number's digit count against the size of the chosen range, and
 * closes only when both checks pass.
 */
#include "pages/collective_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "dialogs/message_box.h"

namespace vr6200::pages {
namespace {

// The most digits a station number has in any system.
constexpr int kMaxNumberDigits = 6;
// Both the name field's length limit and the most a numbered name may total: the typed text plus
// the digits of the range's station count.
constexpr int kMaxNameLength = 8;

// Counts the characters of the decimal form, so 0 gives 1 and 150 gives 3.
int DecimalDigits(long long value) {
    return static_cast<int>(QString::number(value).size());
}

}  // namespace

DlgCollectiveSetup::DlgCollectiveSetup(const QStringList& types, int all_count, int selected_count,
                                       int digits, QWidget* parent)
    : QDialog(parent), all_count_(all_count), selected_count_(selected_count), digits_(digits) {
    setObjectName(QStringLiteral("collective_setup"));
    setWindowTitle(tr("Collective setup"));

    auto* range = new QGroupBox(tr("Setup range"), this);
    all_ = new QRadioButton(tr("All stations"), range);
    selected_ = new QRadioButton(tr("Selected stations"), range);
    // All is checked by default, so one range is always chosen; Selected can be chosen only when
    // at least one station is selected.
    all_->setChecked(true);
    selected_->setEnabled(selected_count > 0);
    auto* range_layout = new QHBoxLayout(range);
    range_layout->addWidget(all_);
    range_layout->addWidget(selected_);

    type_box_ = new QCheckBox(tr("Change station type"), this);
    type_list_ = new QComboBox(this);
    // The blank first entry stands for no type; Choices turns it into "NONE".
    type_list_->addItem(QString());
    type_list_->addItems(types);
    number_box_ = new QCheckBox(tr("Assign sequence station number"), this);
    start_field_ = new QLineEdit(this);
    start_field_->setMaxLength(kMaxNumberDigits);
    // Only digits, at most six and possibly none; an empty field reads as 0 in Choices.
    start_field_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kMaxNumberDigits)), start_field_));
    name_box_ = new QCheckBox(tr("Change station name with sequence number"), this);
    name_field_ = new QLineEdit(this);
    name_field_->setMaxLength(kMaxNameLength);

    auto* fields = new QGridLayout;
    fields->addWidget(type_box_, 0, 0, 1, 2);
    fields->addWidget(new QLabel(tr("Station type:"), this), 1, 0);
    fields->addWidget(type_list_, 1, 1);
    fields->addWidget(number_box_, 2, 0, 1, 2);
    fields->addWidget(new QLabel(tr("Start number:"), this), 3, 0);
    fields->addWidget(start_field_, 3, 1);
    fields->addWidget(name_box_, 4, 0, 1, 2);
    fields->addWidget(new QLabel(tr("Station name:"), this), 5, 0);
    fields->addWidget(name_field_, 5, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgCollectiveSetup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgCollectiveSetup::reject);
    // Every toggle re-runs Follow, so each field's enabled state tracks its own box.
    for (QCheckBox* box : {type_box_, number_box_, name_box_}) {
        connect(box, &QCheckBox::toggled, this, &DlgCollectiveSetup::Follow);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    // Run once here so the fields start disabled, because no box starts ticked.
    Follow();
}

void DlgCollectiveSetup::Follow() {
    type_list_->setEnabled(type_box_->isChecked());
    start_field_->setEnabled(number_box_->isChecked());
    name_field_->setEnabled(name_box_->isChecked());
}

CollectiveChoices DlgCollectiveSetup::Choices() const {
    CollectiveChoices choices;
    choices.selected_only = selected_->isChecked();
    choices.change_type = type_box_->isChecked();
    choices.type =
        type_list_->currentText().isEmpty() ? QStringLiteral("NONE") : type_list_->currentText();
    choices.assign_numbers = number_box_->isChecked();
    // toInt gives 0 for empty text, so an empty start field means start number 0.
    choices.start_number = start_field_->text().toInt();
    choices.assign_names = name_box_->isChecked();
    choices.name = name_field_->text();
    return choices;
}

void DlgCollectiveSetup::accept() {
    const CollectiveChoices choices = Choices();
    // The station count of the chosen range; both checks below depend on it.
    const int n = choices.selected_only ? selected_count_ : all_count_;
    auto refuse = [this](const QString& text) {
        app::ShowMessage(this, text, app::MsgIcon::Warning);
    };
    // Uses the digits of the station count, not of each number. With 150 stations, "ST" (2 + 3 =
    // 5) passes and "STATION" (7 + 3 = 10 > 8) is refused.
    if (choices.assign_names && choices.name.size() + DecimalDigits(n) > kMaxNameLength) {
        refuse(tr("Maximum number of characters of name exceeded."));
        name_field_->setFocus();
        return;
    }
    // The last number given is start + n - 1; like the table's own check, the
    // sum start + n must still fit the digit count.
    if (choices.assign_numbers &&
        DecimalDigits(static_cast<long long>(choices.start_number) + n) > digits_) {
        // Example with digits_ 3 and 50 stations: start 900 gives 950 (three digits) and passes;
        // start 960 gives 1010 (four digits) and is refused. The long long widening keeps start +
        // n from overflowing int.
        refuse(tr("Terminal number digits exceeded."));
        start_field_->setFocus();
        return;
    }
    // Reached only when every ticked box passed its check; an unticked box skips its check.
    QDialog::accept();
}

}  // namespace vr6200::pages
