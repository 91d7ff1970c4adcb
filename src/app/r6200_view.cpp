/*
 * Builds the start view: it renders an SVG background once into a pixmap, fixes the widget to that
 * size and places five rollover buttons at fixed spots over it. Each button's click is passed on
 * as its own signal. Password Change and Clock Setting are enabled only while the callback given
 * to SetHasExchanges returns true. That callback is asked again at construction, when it is set,
 * when the view is shown and when its window becomes active.
 */
#include "app/r6200_view.h"

#include <QEvent>
#include <QPainter>
#include <QSvgRenderer>

// The pictures are compiled into this static library; Qt finds them only
// once they are registered.
static void RegisterPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace vr6200::app {
namespace {

QPixmap RenderBackground() {
    RegisterPictures();
    QSvgRenderer renderer(QStringLiteral(":/vr6200/start_background.svg"));
    // If the resource fails to load, the size falls back to 640x480 and the fill colour below
    // serves as the whole background.
    const QSize size = renderer.isValid() ? renderer.defaultSize() : QSize(640, 480);
    QPixmap picture(size);
    // Filled before rendering, so transparent parts of the SVG show this colour rather than the
    // undefined contents of a new QPixmap.
    picture.fill(QColor(0x1d, 0x6f, 0xa8));
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

}  // namespace

R6200View::R6200View(QWidget* parent) : FrameView(parent), background_(RenderBackground()) {
    // The button positions below are absolute coordinates on the picture, so the view is locked to
    // the picture's size.
    setFixedSize(background_.size());
    scan_ = AddButton(tr("Unit Scan and Network Settings"), {336, 138}, {280, 70}, false);
    settings_ = AddButton(tr("System Settings"), {336, 221}, {280, 44}, false);
    password_ = AddButton(tr("Password Change"), {336, 270}, {280, 44}, false);
    clock_ = AddButton(tr("Clock Setting"), {336, 322}, {280, 44}, false);
    // The only accent-coloured button; the four others use the normal colour.
    end_ = AddButton(tr("End"), {14, 436}, {110, 34}, true);
    connect(scan_, &QAbstractButton::clicked, this, &R6200View::ScanRequested);
    connect(settings_, &QAbstractButton::clicked, this, &R6200View::SettingsRequested);
    connect(password_, &QAbstractButton::clicked, this, &R6200View::PasswordChangeRequested);
    connect(clock_, &QAbstractButton::clicked, this, &R6200View::ClockSettingRequested);
    connect(end_, &QAbstractButton::clicked, this, &R6200View::EndRequested);
    // At this point has_exchanges_ is still empty, so both maintenance buttons start disabled.
    RefreshMaintenanceButtons();
}

CRolloverBitmapButton* R6200View::AddButton(const QString& label, QPoint position, QSize size,
                                            bool accent) {
    // At its place, as wide as its (translated) label needs.
    auto* button = new CRolloverBitmapButton(
        DrawButtonPictures(label, FitButtonSize(label, size), accent), this);
    button->setAccessibleName(label);
    button->setToolTip(label);
    button->move(position);
    return button;
}

void R6200View::SetHasExchanges(std::function<bool()> has_exchanges) {
    has_exchanges_ = std::move(has_exchanges);
    RefreshMaintenanceButtons();
}

void R6200View::RefreshMaintenanceButtons() {
    // An unset callback counts as a system with no exchanges.
    const bool enabled = has_exchanges_ && has_exchanges_();
    password_->setEnabled(enabled);
    clock_->setEnabled(enabled);
}

void R6200View::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

void R6200View::showEvent(QShowEvent* event) {
    RefreshMaintenanceButtons();
    QWidget::showEvent(event);
}

void R6200View::changeEvent(QEvent* event) {
    // Only gaining activation triggers a re-check, for example when the user returns from another
    // window that may have added exchanges; losing activation does not.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        RefreshMaintenanceButtons();
    }
    QWidget::changeEvent(event);
}

}  // namespace vr6200::app
