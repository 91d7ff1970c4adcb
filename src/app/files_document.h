// The document of the desktop program over the files layer: one System,
// opened from and saved to its folder of the working folder.
#pragma once

#include <functional>

#include "app/system_document.h"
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
    bool OpenSystem(const std::string& name, const std::string& sys_path) override;
    // With `save_as`, or for a system never saved, asks for the name through
    // DlgSave. A save that fails says why in a message box.
    bool SaveSystem(QWidget* parent, bool save_as) override;
    std::string Title() const override;
    bool HasExchanges() const override;
    // Asks to save a modified system (Yes, No, Cancel).
    bool QueryClose(QWidget* parent) override;
    void CloseViews() override { document_.OnCloseDocument(); }
    void OpenViews() override { document_.AnnounceSystem(); }

    // Shows the failure of the last save, if it failed with a reason.
    void ReportSaveFailure(QWidget* parent);

    files::R6200Doc& Document() { return document_; }
    System& GetSystem() { return system_; }

  private:
    System& system_;
    files::R6200Doc document_;
};

}  // namespace vr6200::app
