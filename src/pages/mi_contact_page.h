// "Contact I/O" of the multi-interface unit: its contact inputs (mode,
// interlock output, paging zone, audio input) and contact outputs (access
// number), and the system's access number digits.
#pragma once

#include <QHash>

#include "pages/unit_page.h"

namespace vr6200::app {
class GridWidget;
}

namespace vr6200::pages {

class DlgMiContact : public UnitPage {
    Q_OBJECT
  public:
    explicit DlgMiContact(QWidget* parent = nullptr);

    enum InCol { kColNo, kColMode, kColIlUnit, kColIlNo, kColZone, kColInUnit, kColInNo, kInCols };
    static constexpr int kInHeaderRows = 2;

    app::GridWidget* Inputs() const { return inputs_; }
    app::GridWidget* Outputs() const { return outputs_; }
    QLineEdit* Digits() const { return digits_; }

    // "#5;Input interlock level|...": the contact input modes.
    static QString ModeList();

  protected:
    void Fill(Exchange* unit, bool force) override;

  private:
    void FillInputRow(int row, Exchange& unit);
    void MarkUnused(int row, const QString& mode_word);
    void OnInBeforeEdit(int row, int col, bool* cancel);
    void OnInAfterEdit(int row, int col);
    void OnOutBeforeEdit(int row, int col, bool* cancel);
    void OnOutValidateEdit(int row, int col, const QString& text, bool* cancel);
    void OnOutAfterEdit(int row, int col);

    app::GridWidget* inputs_;
    app::GridWidget* outputs_;
    QLineEdit* digits_;
    QHash<QString, QString> mode_texts_;  // mode word -> its text in the list
};

}  // namespace vr6200::pages
