// "Equipment Registration": how many exchanges, IP stations and
// multi-interface units the system has, and the list of its units with their
// names, models and network settings.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "pages/config_page.h"

class QLineEdit;
class QPushButton;

namespace vr6200 {
class Exchange;
}
namespace vr6200::app {
class GridWidget;
}

namespace vr6200::pages {

class FieldBinding;

class DlgSystemList : public ConfigPage {
    Q_OBJECT
  public:
    // The list's columns.
    enum Column {
        kColType = 0,
        kColNumber,
        kColName,
        kColModel,
        kColIpAddress,
        kColWebPort,
        kColWanIpAddress,
        kColWanWebPort,
        kColumns
    };
    enum Kind { kExchange = 0, kIpStation, kMultiInterface, kKinds };

    explicit DlgSystemList(QWidget* parent = nullptr);
    ~DlgSystemList() override;

    // Most units of a system.
    void SetMaximum(int maximum) { maximum_ = maximum; }
    int Maximum() const { return maximum_; }

    // The unit shown in a list row (1 = the first data row), null when none.
    Exchange* RowUnit(int row) const;
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int Count(Kind kind) const { return counts_[kind]; }
    int Total() const { return counts_[0] + counts_[1] + counts_[2]; }

    // Gives the unit of a row another model on the same settings (the slot,
    // the addresses and the name stay). False when the row does not show
    // that unit or the model is unknown; nothing changes then.
    bool ChangeModel(int row, Exchange* unit, const QString& model_name);

    // The import dialog the "Import from scan result" button opens (modal,
    // through the program's dialog runner); none: the button does nothing.
    using ImportDialogFactory =
        std::function<std::unique_ptr<QDialog>(System& system, DlgSystemList& page)>;
    static void SetImportDialogFactory(ImportDialogFactory factory);

    app::GridWidget* Grid() const { return grid_; }
    QLineEdit* CountField(Kind kind) const { return count_fields_[kind]; }
    QLineEdit* TotalField() const { return total_field_; }
    QPushButton* ImportButton() const { return import_button_; }

    // "EX", "IP", "MI" or empty.
    static QString TypeText(const Exchange* unit);

  protected:
    void Rebuild() override;
    void DropPointers() override;
    void OnWatchedUpdate(Observable* source, Hint hint) override;
    void OnWatchedReplaced(Observable* successor) override;
    void OnWatchedGone(Observable* gone) override;

  private:
    int RowOf(const Observable* unit) const;
    void FillRow(int row);
    void Recount();
    void ShowCounts();
    bool ChangeCount(Kind kind, const QString& text);
    void OnBeforeEdit(int row, int col, bool* cancel);
    void OnValidateEdit(int row, int col, const QString& text, bool* cancel);
    void OnAfterEdit(int row, int col);
    // The cell edits; each answers the refusal message, empty when accepted.
    QString EditIpAddress(Exchange& unit, const QString& text);
    QString EditWebPort(Exchange& unit, const QString& text);
    void OpenImport();

    int maximum_ = 80;
    std::array<int, kKinds> counts_{};
    std::vector<Exchange*> rows_;  // row 1 first; null once a unit died
    app::GridWidget* grid_;
    std::array<QLineEdit*, kKinds> count_fields_{};
    std::array<FieldBinding*, kKinds> count_bindings_{};
    QLineEdit* total_field_;
    QPushButton* import_button_;
};

}  // namespace vr6200::pages
