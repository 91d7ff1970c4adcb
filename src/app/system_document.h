// The document side of the shell: what start-up and the views need from the
// files and model layers. The desktop program uses FilesSystemDocument
// (app/files_document.h); the shell's tests use their own.
#pragma once

#include <string>

#include "model/system.h"

class QWidget;

namespace vr6200::app {

class SystemDocument {
  public:
    virtual ~SystemDocument() = default;
    // The typed password, encoded under the system name, against the one
    // stored in that system's file.
    virtual bool CheckSystemPassword(const std::string& name, const std::string& typed) = 0;
    // A fresh, unsaved system.
    virtual bool NewSystem() = 0;
    // Opens the known system `name` of the working folder with the password
    // the user gave for it: its system file, then the configuration files of
    // its folder.
    virtual bool OpenSystem(const std::string& name, const std::string& password) = 0;
    // Saves the system: under its own name, or through the save dialog for a
    // new system or when `save_as` is set. False when cancelled or failed.
    virtual bool SaveSystem(QWidget* parent, bool save_as) = 0;
    // The document's title: the system name, empty for a new unsaved system.
    virtual std::string Title() const = 0;
    // Whether the system changed since it was opened, created or saved; the
    // program marks it on every change the user makes.
    virtual bool IsModified() const { return false; }
    virtual void MarkModified() {}
    // Whether the system has at least one exchange (maintenance, transfers).
    virtual bool HasExchanges() const = 0;
    // Before the program ends; may ask to save a modified system. False
    // keeps the program running.
    virtual bool QueryClose(QWidget* parent) = 0;
    // The configuration view closes (the system stays): whatever observes the
    // system lets go of it.
    virtual void CloseViews() {}
    // The configuration view opens again: the system is announced anew.
    virtual void OpenViews() {}
    // The system the views show: the document's own (the program-wide one
    // unless a document holds another).
    virtual System* ShownSystem() { return GetSystem(); }
};

}  // namespace vr6200::app
