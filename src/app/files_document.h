// The document of the desktop program over the command layer's document
// operations: one System, opened from and saved to its folder of the working
// folder. It asks the questions the operations need and shows their results.
#pragma once

#include "app/system_document.h"
#include "commands/systems.h"
#include "files/document.h"

namespace vr6200 {
class System;
}

namespace vr6200::app {

class FilesSystemDocument : public SystemDocument {
  public:
    // The system lives as long as the document. Paths are relative to the
    // current folder, which start-up makes the working folder.
    explicit FilesSystemDocument(System& system);

    bool CheckSystemPassword(const std::string& name, const std::string& typed) override;
    bool NewSystem() override;
    // Shows what the load did not apply or refused, if anything.
    bool OpenSystem(const std::string& name, const std::string& password) override;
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

    // The questions a save asks, with `parent` as their window.
    commands::SaveQuestions Questions(QWidget* parent);
    // For the runs' saves: when unit files of the opened system were not
    // applied, shows them and asks whether to save all the same (they are
    // then moved aside). Yes lets the next saves of the document go ahead.
    bool ConfirmForcedSave(QWidget* parent);

    files::R6200Doc& Document() { return document_; }
    System& GetSystem() { return system_; }

  private:
    System& system_;
    files::R6200Doc document_;
};

}  // namespace vr6200::app
