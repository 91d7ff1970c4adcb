// "Collective setup": a station type, a run of station numbers and a run of
// numbered names for all stations of the table or for its selected rows. The
// dialog only collects and checks the choices; the station table applies them.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vr6200::pages {

struct CollectiveChoices {
    bool selected_only = false;
    bool change_type = false;
    QString type;  // "NONE" for the blank entry
    bool assign_numbers = false;
    int start_number = 0;
    bool assign_names = false;
    QString name;
};

class DlgCollectiveSetup : public QDialog {
    Q_OBJECT
  public:
    // `types`: the station models offered (a blank entry comes first);
    // `all_count` and `selected_count`: the stations of each range;
    // `digits`: the system's station-number digit count.
    DlgCollectiveSetup(const QStringList& types, int all_count, int selected_count, int digits,
                       QWidget* parent = nullptr);

    CollectiveChoices Choices() const;

    QRadioButton* AllButton() const { return all_; }
    QRadioButton* SelectedButton() const { return selected_; }
    QCheckBox* TypeBox() const { return type_box_; }
    QComboBox* TypeList() const { return type_list_; }
    QCheckBox* NumberBox() const { return number_box_; }
    QLineEdit* StartField() const { return start_field_; }
    QCheckBox* NameBox() const { return name_box_; }
    QLineEdit* NameField() const { return name_field_; }

    // Checks the choices; a refusal shows its message and keeps the dialog.
    void accept() override;

  private:
    void Follow();

    int all_count_;
    int selected_count_;
    int digits_;
    QRadioButton* all_;
    QRadioButton* selected_;
    QCheckBox* type_box_;
    QComboBox* type_list_;
    QCheckBox* number_box_;
    QLineEdit* start_field_;
    QCheckBox* name_box_;
    QLineEdit* name_field_;
};

}  // namespace vr6200::pages
