// The maintenance dialogs of the start view: the password change with its
// two tabs (system name and password; station maintenance password) and the
// clock setting's confirmation with the computer's time.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <functional>

namespace vr6200 {
class System;
}

namespace vr6200::app {

// Page of the "System password" tab.
class DlgPasswd : public QWidget {
    Q_OBJECT
  public:
    explicit DlgPasswd(QWidget* parent = nullptr);
    QLineEdit* NameField() const { return name_; }
    QLineEdit* PasswordField() const { return password_; }
    QLineEdit* PasswordAgainField() const { return password_again_; }

  private:
    QLineEdit* name_;
    QLineEdit* password_;
    QLineEdit* password_again_;
};

// Page of the "Station maintenance password" tab; fields of 4 characters.
class DlgStnPasswd : public QWidget {
    Q_OBJECT
  public:
    explicit DlgStnPasswd(QWidget* parent = nullptr);
    QLineEdit* OldField() const { return old_; }
    QLineEdit* NewField() const { return new_; }
    QLineEdit* NewAgainField() const { return new_again_; }

  private:
    QLineEdit* old_;
    QLineEdit* new_;
    QLineEdit* new_again_;
};

// OK acts on the tab shown and changes the system itself before closing.
class DlgChangePasswd : public QDialog {
    Q_OBJECT
  public:
    explicit DlgChangePasswd(System& system, QWidget* parent = nullptr);

    enum Tab { kSystemTab = 0, kStationTab = 1 };
    QTabWidget* Tabs() const { return tabs_; }
    DlgPasswd* SystemPage() const { return system_page_; }
    DlgStnPasswd* StationPage() const { return station_page_; }

  public slots:
    void accept() override;

  private:
    System& system_;
    QTabWidget* tabs_;
    DlgPasswd* system_page_;
    DlgStnPasswd* station_page_;
};

// "System clock settings": the computer's local time, refreshed every second.
class DlgTime : public QDialog {
    Q_OBJECT
  public:
    using Clock = std::function<QDateTime()>;
    explicit DlgTime(QWidget* parent = nullptr, Clock clock = nullptr);

    // The time as shown, "%b/%d/%Y %H:%M:%S" with English month names.
    static QString FormatTime(const QDateTime& time);
    QString ShownTime() const { return time_->text(); }
    bool TimerRunning() const { return timer_.isActive(); }
    // One tick of the timer.
    void Refresh();

  public slots:
    void done(int result) override;

  private:
    Clock clock_;
    QLabel* time_;
    QTimer timer_;
};

}  // namespace vr6200::app
