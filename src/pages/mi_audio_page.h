// "Audio I/O" of the multi-interface unit: its two audio inputs and two
// audio outputs, in the blocks "Ch 1" and "Ch 2".
#pragma once

#include <array>

#include "pages/unit_page.h"

class QButtonGroup;
class QLineEdit;

namespace vr6200 {
class AudioIn;
class AudioOut;
}  // namespace vr6200

namespace vr6200::pages {

class DlgMiAudio : public UnitPage {
    Q_OBJECT
  public:
    explicit DlgMiAudio(QWidget* parent = nullptr);

    enum Field { kSensitivity, kAccess, kPaging, kLevel, kFields };
    enum Choice { kInMode, kLineAttr, kLineStart, kOutMode, kChoices };

    // ch: 1 or 2.
    QLineEdit* Edit(int ch, Field field) const { return edits_[ch - 1][field]; }
    QButtonGroup* Group(int ch, Choice choice) const { return groups_[ch - 1][choice]; }
    // What a click on option `i` of a choice does.
    void Choose(int ch, Choice choice, int i);

    static const char* const* Words(Choice choice, int* count);

  protected:
    void Fill(Exchange* unit, bool force) override;
    void WatchMore(Exchange& unit, std::vector<Observable*>& more) override;

  private:
    std::array<std::array<QLineEdit*, kFields>, 2> edits_{};
    std::array<std::array<QButtonGroup*, kChoices>, 2> groups_{};
};

}  // namespace vr6200::pages
