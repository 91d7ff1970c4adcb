// The pages that edit one station (or every station through "(All
// Stations)"): "Function Settings", "Speed Dialing" and "Scan Monitor".
//
// The dialog hands a page its station. The page holds it only through its
// observation handle: a change of the station's type replaces the object, the
// handle moves to the successor, and the page shows that one; a station that
// goes away empties the handle and the page shows nothing. Every accepted
// entry is stored at once and the station notified; a refused one restores
// the field, says why, and keeps the focus in the field.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "model/observable.h"
#include "pages/config_page.h"
#include "pages/field_binding.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vr6200 {
class AllStation;
class ContactOut;
class Exchange;
class Station;
}  // namespace vr6200

namespace vr6200::pages {

// "Invalid station number.", "Station no. duplicated." and the dial rule.
QString InvalidStationMessage();
QString DuplicatedStationMessage();
QString DialRuleMessage();

// Whether a station-number field shows a door station (drawn in the door
// colour).
bool ShowsDoorStation(const QLineEdit* field);

class StationPage : public ConfigPage {
    Q_OBJECT
  public:
    explicit StationPage(QWidget* parent = nullptr);

    // Shows `station` (null: nothing) and rebuilds now.
    void ShowStation(Station* station);
    // The shown station, as the observation handle has it now.
    Station* Shown() const;
    // The pseudo-station of "(All Stations)" is shown.
    bool ShowsAll() const;
    // Under "(All Stations)": how many stations the last edit left out
    // because it would have made them name themselves.
    QLabel* SkippedNote() const { return skipped_note_; }

  protected:
    void Rebuild() final;
    void DropPointers() override;
    void OnSystemUpdate(Hint hint) override;
    void OnWatchedUpdate(Observable* source, Hint hint) override;
    void OnWatchedReplaced(Observable* successor) override;
    void OnWatchedGone(Observable* gone) override;

    // Model -> widgets; `station` may be null (the page disables itself).
    // `force`: another station than before, unfinished text is dropped.
    virtual void Fill(Station* station, bool force) = 0;

    FieldBinding* Bind(QLineEdit* edit, FieldRule rule);
    void ReloadFields(bool force);
    // Notifies the shown station (under "all": every station and the
    // pseudo-station) after an edit; shows the skipped count when asked.
    void Edited(bool report_skipped = false);
    // A station-number field: its text looked up in the directory.
    // `found` is false for a text that names no station; empty text: null.
    Station* Lookup(const QString& text, bool* found) const;
    // The number shown for a referenced station ("" for none), and the
    // field's door colour set from it.
    static QString NumberOf(const Station* station);
    static void MarkDoor(QLineEdit* field, const Station* station);
    // A refusal message once the focus change has settled.
    void Refuse(const QString& text);
    // The exchange the shown station belongs to (null under "all").
    Exchange* ShownExchange() const;
    QLabel* MakeSkippedNote();

  private:
    void WatchAround();

    ScopedObservation station_watch_;
    ScopedObservation exchange_watch_;
    ScopedObservation sample_watch_;
    const void* filled_ = nullptr;
    std::vector<FieldBinding*> bindings_;
    QLabel* skipped_note_ = nullptr;
};

// "Function Settings".
class DlgStnFunction : public StationPage {
    Q_OBJECT
  public:
    explicit DlgStnFunction(QWidget* parent = nullptr);

    static constexpr int kGroupFields = 15;
    static constexpr int kCalledFields = 8;
    enum Level { kMic, kSpeaker, kSignal, kLevels };
    enum Transfer { kCallForwarding, kTimeForwarding, kAbsenceTransfer, kGroupHunting, kTransfers };
    enum Flag { kDoorMode, kPriorityAccess, kPriorityRefusal, kPagingAccess, kControl, kFlags };
    enum Output { kDoorRemote, kCallingOutput, kOutputs };

    QRadioButton* Receipt(int mode) const { return receipt_[mode == 1 ? 0 : 1]; }
    QCheckBox* AutoTone() const { return auto_tone_; }
    QCheckBox* ManualTone() const { return manual_tone_; }
    QLineEdit* LevelField(Level level) const { return levels_[level]; }
    QLineEdit* GroupField(int i) const { return group_[i]; }
    QLineEdit* CalledField(int i) const { return called_[i]; }
    QLineEdit* TransferField(Transfer t) const { return transfers_[t]; }
    QCheckBox* FlagBox(Flag flag) const { return flags_[flag]; }
    QCheckBox* BgmBox() const { return bgm_box_; }
    QComboBox* BgmInput() const { return bgm_input_; }
    QComboBox* OutputUnit(Output output) const { return output_units_[output]; }
    QComboBox* OutputNumber(Output output) const { return output_numbers_[output]; }

    // As the user does it.
    void ChooseReceipt(int mode);
    void ClickFlag(Flag flag, bool on);
    void ClickTone(bool automatic, bool on);
    void ClickBgm(bool on);
    void ChooseBgmInput(int input);
    // The MI unit (slot, 0: none) and contact output (0: none) lists.
    void ChooseOutputUnit(Output output, int slot);
    void ChooseOutputNumber(Output output, int number);

  protected:
    void Fill(Station* station, bool force) override;

  private:
    bool WriteListEntry(int list, int index, const QString& text);
    bool WriteTransfer(Transfer t, const QString& text);
    void ApplyOutput(Output output);
    void FillOutput(Output output, const ContactOut* current, bool force);

    std::array<QRadioButton*, 2> receipt_{};
    QCheckBox* auto_tone_;
    QCheckBox* manual_tone_;
    std::array<QLineEdit*, kLevels> levels_{};
    std::array<QLineEdit*, kGroupFields> group_{};
    std::array<QLineEdit*, kCalledFields> called_{};
    std::array<QLineEdit*, kTransfers> transfers_{};
    std::array<QCheckBox*, kFlags> flags_{};
    QCheckBox* bgm_box_;
    QComboBox* bgm_input_;
    std::array<QComboBox*, kOutputs> output_units_{};
    std::array<QComboBox*, kOutputs> output_numbers_{};
    std::vector<int> listed_mis_;
};

// "Speed Dialing".
class DlgStnSpeedDial : public StationPage {
    Q_OBJECT
  public:
    explicit DlgStnSpeedDial(QWidget* parent = nullptr);

    enum Dial { kDial7, kDial8, kDial9, kDial0, kOffhook, kDials };
    QLineEdit* DialField(Dial dial) const { return dials_[dial]; }
    QLineEdit* MasterField() const { return master_; }

  protected:
    void Fill(Station* station, bool force) override;

  private:
    std::array<QLineEdit*, kDials> dials_{};
    QLineEdit* master_;
};

// "Scan Monitor".
class DlgStnScanMonitor : public StationPage {
    Q_OBJECT
  public:
    explicit DlgStnScanMonitor(QWidget* parent = nullptr);

    static constexpr int kGroups = 4;
    static constexpr int kPositions = 16;
    QLineEdit* TimeField() const { return time_; }
    // group 1..4, position 1..16
    QLineEdit* EntryField(int group, int position) const {
        return entries_[group - 1][position - 1];
    }

  protected:
    void Fill(Station* station, bool force) override;

  private:
    QLineEdit* time_;
    std::array<std::array<QLineEdit*, kPositions>, kGroups> entries_{};
};

}  // namespace vr6200::pages
