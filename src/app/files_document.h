// The document of the desktop program over the files layer: one System,
// opened from and saved to its folder of the working folder.
#pragma once

#include <functional>

#include "app/system_document.h"
#include "files/document.h"
#include "files/file_report.h"

#include <QString>
#include <vector>

namespace vr6200 {
class System;
}

namespace vr6200::app {

// The messages as the user reads them: each template translated, then its
// arguments filled in; one a line.
QString FileMessagesText(const std::vector<files::FileMessage>& messages);

class FilesSystemDocument : public SystemDocument {
  public:
    // The system lives as long as the document. Paths are relative to the
    // current folder, which start-up makes the working folder.
    explicit FilesSystemDocument(System& system);

    bool CheckSystemPassword(const std::string& name, const std::string& typed) override;
    bool NewSystem() override;
    bool OpenSystem(const std::string& name, const std::string& sys_path) override;
    // With `save_as`, or for a system never saved, asks for the name through
    // DlgSave. A save that fails says why in a message box.
    bool SaveSystem(QWidget* parent, bool save_as) override;
    System* ShownSystem() override { return &system_; }
    std::string Title() const override;
    bool HasExchanges() const override;
    bool IsModified() const override { return document_.IsModified(); }
    void MarkModified() override { document_.SetModifiedFlag(true); }
    // Asks to save a modified system (Yes, No, Cancel).
    bool QueryClose(QWidget* parent) override;
    void CloseViews() override { document_.OnCloseDocument(); }
    void OpenViews() override { document_.AnnounceSystem(); }

    // Shows the failure of the last save, if it failed with a reason.
    void ReportSaveFailure(QWidget* parent);
    // When unit files of the opened system were not applied: shows them and
    // asks whether to save all the same (they are then moved aside). Yes
    // lets the next saves of the document go ahead.
    bool ConfirmForcedSave(QWidget* parent);
    // One message listing what the last open did not apply or refused.
    void ReportOpenProblems(QWidget* parent);

    files::R6200Doc& Document() { return document_; }
    System& GetSystem() { return system_; }

  private:
    System& system_;
    files::R6200Doc document_;
    QWidget* dialog_parent_ = nullptr;  // of the replace question during a save
};

}  // namespace vr6200::app
