// Every file dialog of the desktop program goes through FileDialogs, so the
// tests answer them instead of blocking on a modal window.
#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace vr6200::app {

struct SaveFileRequest {
    QString caption;
    QString start_folder;
    QString default_name;
    QString filter;          // Qt's form: "Text (*.txt)"
    QString default_suffix;  // added to a name typed without one
};

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> AskSaveFile(QWidget* parent, const SaveFileRequest& request) = 0;
};

// QFileDialog; asks before replacing an existing file.
class QtFileDialogs : public FileDialogs {
  public:
    std::optional<QString> AskSaveFile(QWidget* parent, const SaveFileRequest& request) override;
};

// Records every request and answers from a queue filled in advance; an empty
// queue answers Cancel.
class ScriptedFileDialogs : public FileDialogs {
  public:
    std::optional<QString> AskSaveFile(QWidget* parent, const SaveFileRequest& request) override;
    // A null path answers Cancel.
    void Answer(const QString& path) { answers_.push_back(path); }
    const std::vector<SaveFileRequest>& Requests() const { return requests_; }

  private:
    std::deque<QString> answers_;
    std::vector<SaveFileRequest> requests_;
};

// The program-wide implementation: QtFileDialogs unless one was installed.
FileDialogs& Files();
// Installs `dialogs` (not owned) until the guard ends; guards nest.
class ScopedFileDialogs {
  public:
    explicit ScopedFileDialogs(FileDialogs& dialogs);
    ~ScopedFileDialogs();
    ScopedFileDialogs(const ScopedFileDialogs&) = delete;
    ScopedFileDialogs& operator=(const ScopedFileDialogs&) = delete;

  private:
    FileDialogs* previous_;
};

}  // namespace vr6200::app
