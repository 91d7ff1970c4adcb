// The start view: the background picture and the five image buttons.
#pragma once

#include <QPixmap>
#include <functional>

#include "app/frame_view.h"
#include "app/rollover_button.h"
#include "app/view_ids.h"

namespace vr6200::app {

// The overrides below answer FrameView with the start view's id and title, a non-resizable frame
// and the background's size, so the frame matches the picture.
class R6200View : public FrameView {
    Q_OBJECT
  public:
    explicit R6200View(QWidget* parent = nullptr);

    // Password Change and Clock Setting need a system with at least one
    // exchange; asked whenever the view is shown or activated.
    void SetHasExchanges(std::function<bool()> has_exchanges);
    // Being public, it can be called after the system changes, without waiting for the next show
    // or activation.
    void RefreshMaintenanceButtons();

    int ViewId() const override { return kStartViewId; }
    QString Title() const override { return tr("VR-6200 Software"); }
    bool Resizable() const override { return false; }
    QSize InitialFrameSize() const override { return PictureSize(); }

    // The size of the rendered background, which is 640x480 if the SVG did not load.
    QSize PictureSize() const { return background_.size(); }
    QSize sizeHint() const override { return PictureSize(); }

    CRolloverBitmapButton* ScanButton() const { return scan_; }
    CRolloverBitmapButton* SettingsButton() const { return settings_; }
    CRolloverBitmapButton* PasswordButton() const { return password_; }
    CRolloverBitmapButton* ClockButton() const { return clock_; }
    CRolloverBitmapButton* EndButton() const { return end_; }

  signals:
    void ScanRequested();
    void SettingsRequested();
    void PasswordChangeRequested();
    void ClockSettingRequested();
    void EndRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    CRolloverBitmapButton* AddButton(const QString& label, QPoint position, QSize size,
                                     bool accent);

    QPixmap background_;
    // Empty until SetHasExchanges; while empty, Password Change and Clock Setting stay disabled.
    std::function<bool()> has_exchanges_;
    // Created by AddButton with this view as parent, so Qt deletes them with the view; they are
    // set in the constructor and are not null after it.
    CRolloverBitmapButton* scan_;
    CRolloverBitmapButton* settings_;
    CRolloverBitmapButton* password_;
    CRolloverBitmapButton* clock_;
    CRolloverBitmapButton* end_;
};

}  // namespace vr6200::app
