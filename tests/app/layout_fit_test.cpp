// Every text of the desktop program's windows fits its widget, in English and
// in German: the test walks the widgets of every view and tab offscreen and
// compares the width each label, button and tab needs with the width it got.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTranslator>
#include <filesystem>
#include <set>

#include "app/desktop_commands.h"
#include "app/files_document.h"
#include "app/gui_test.h"
#include "app/r6200_app.h"
#include "app/rollover_button.h"
#include "app/translations.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_certification.h"
#include "dialogs/message_box.h"
#include "model/system.h"
#include "support/temp_folder.h"

namespace vr6200::app {
namespace {

namespace fs = std::filesystem;

// The text as drawn: without the mnemonic marks.
QString Shown(QString text) {
    // A doubled ampersand stands for a literal one, so it is parked as \x01 first; otherwise the
    // remove below would drop both. Example: "Save && &Quit" becomes "Save & Quit".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Measures each line separately in the widget's own font and keeps the widest, so a two-line text
// needs only the width of its longer line.
int TextWidth(const QWidget& widget, const QString& text) {
    int widest = 0;
    for (const QString& line : Shown(text).split(QLatin1Char('\n'))) {
        widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
    }
    return widest;
}

// The widgets whose text is cut, with what they need and what they got.
std::vector<std::string> ClippedTexts(QWidget& root) {
    std::vector<std::string> clipped;
    // Records an entry only when the needed width exceeds the given one; equal widths count as
    // fitting. The entry carries the shown text, the class name and both widths.
    const auto report = [&](const QWidget& widget, const QString& text, int needed, int got) {
        if (needed > got) {
            clipped.push_back(Shown(text).toStdString() + " (" + widget.metaObject()->className() +
                              ": needs " + std::to_string(needed) + ", has " + std::to_string(got) +
                              ")");
        }
    };
    // findChildren searches recursively, so widgets nested at any depth under root are checked.
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        // Widgets hidden relative to root, and those with no width yet, say nothing about drawn
        // text and are skipped.
        if (!widget->isVisibleTo(&root) || widget->width() <= 0) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Word-wrapped and rich-text labels are laid out differently from one plain run of
            // text, so this width check does not apply to them.
            if (label->text().isEmpty() || label->wordWrap() ||
                Qt::mightBeRichText(label->text())) {
                continue;
            }
            // A negative indent is clamped to zero here. Example: margin 2, indent -1 and contents
            // margins of 3 on each side give 4 + 0 + 6 = 10 pixels on top of the text.
            const int margins = 2 * label->margin() + std::max(label->indent(), 0) +
                                label->contentsMargins().left() + label->contentsMargins().right();
            report(*label, label->text(), TextWidth(*label, label->text()) + margins,
                   label->width());
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (button->text().isEmpty()) {
                continue;
            }
            // The style's margin and frame around the text, as its size hint
            // counts them (without the minimum width some styles add).
            QStyleOptionButton option;
            option.initFrom(button);
            const int padding =
                button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
            report(*button, button->text(), TextWidth(*button, button->text()) + padding,
                   button->width());
        } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
            // Both classes checked above derive from QAbstractButton, which makes this cast valid.
            auto* box = static_cast<QAbstractButton*>(widget);
            if (box->text().isEmpty()) {
                continue;
            }
            // For these the size hint, which also counts the indicator, is compared with the
            // actual width rather than text width plus padding.
            report(*box, box->text(), box->sizeHint().width(), box->width());
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int index = 0; index < tabs->count(); ++index) {
                // Eight pixels are allowed around each tab's text, and the result is compared with
                // that tab's own rectangle rather than the whole bar.
                report(*tabs, tabs->tabText(index), TextWidth(*tabs, tabs->tabText(index)) + 8,
                       tabs->tabRect(index).width());
            }
        } else if (auto* picture = qobject_cast<CRolloverBitmapButton*>(widget)) {
            // The picture button's label is its accessible name; the width it needs comes from
            // ButtonLabelWidth for that name at the button's height.
            report(*picture, picture->accessibleName(),
                   ButtonLabelWidth(picture->accessibleName(), picture->height()),
                   picture->width());
        }
    }
    return clipped;
}

// Shows every page of every tab widget under `root` in turn and collects
// what is cut there.
void WalkTabs(QWidget& frame, QWidget& root, std::set<std::string>& clipped) {
    // Events are processed first so that pending layout and show events take effect before
    // measuring; the whole frame is scanned each time, and the set drops entries found again on
    // later pages.
    const auto add = [&] {
        QApplication::processEvents();
        for (const std::string& text : ClippedTexts(frame)) {
            clipped.insert(text);
        }
    };
    add();
    // Making each page current in turn makes its widgets visible, so the scan after it sees them;
    // tab widgets hidden within the frame are skipped.
    for (QTabWidget* tabs : root.findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(&frame)) {
            continue;
        }
        for (int index = 0; index < tabs->count(); ++index) {
            tabs->setCurrentIndex(index);
            add();
        }
        // Returning to the first page leaves the view in a known state for the views walked after
        // it.
        tabs->setCurrentIndex(0);
    }
}

class LayoutFitTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        test::GuiApp();
        ASSERT_FALSE(dir_.path().empty());
        // Restored in TearDown, so a working-directory change made while the program runs does not
        // carry into later tests.
        previous_dir_ = fs::current_path();
        options_.workdir = dir_.string();
        // With loopback_only, this broadcast address keeps the program's network traffic on the
        // loopback range.
        options_.broadcast = "127.255.255.255";
        options_.loopback_only = true;
    }
    void TearDown() override {
        // Reset in reverse order of creation, since commands_ was built from *shell_.
        commands_.reset();
        shell_.reset();
        // Every translator parented to the application is removed and deleted, so a German run
        // leaves no translation behind for the next one.
        for (QTranslator* translator : test::GuiApp().findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        fs::current_path(previous_dir_);
    }

    // Members are built in declaration order: document_ after system_, and each guard after the
    // object it is given, so the guards are also destroyed first.
    vr6200::test::TempFolder dir_;
    fs::path previous_dir_;
    AppOptions options_;
    VR6200System system_;
    FilesSystemDocument document_{system_};
    ScriptedDialogs dialogs_;
    ScopedDialogRunner dialog_guard_{dialogs_};
    RecordingMessageBoxes boxes_;
    ScopedMessageBoxes box_guard_{boxes_};
    std::unique_ptr<R6200App> shell_;
    std::unique_ptr<DesktopCommands> commands_;
};

TEST_P(LayoutFitTest, NoTextIsCutInAnyViewOrTab) {
    const QString language = QString::fromLatin1(GetParam());
    // English is the source language and needs no translation; other languages need the
    // translation folder to be known at build time.
    if (language != "en") {
#ifdef VR6200_QM_DIR
        ASSERT_FALSE(InstallTranslation(test::GuiApp(), language, {QStringLiteral(VR6200_QM_DIR)})
                         .isEmpty());
#else
        GTEST_SKIP() << "built without translations";
#endif
    }
    // A new system with one unit of each kind, so that every page has content.
    dialogs_.Then([](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    });
    shell_ = std::make_unique<R6200App>(options_, document_);
    commands_ = std::make_unique<DesktopCommands>(*shell_, document_, http::TransferEnvironment{});
    ASSERT_TRUE(shell_->InitInstance());
    CMainFrame* frame = shell_->Frame();
    std::set<std::string> clipped;
    // The document's views are opened only when the config view comes up, after the start view has
    // been checked.
    for (const int view : {kStartViewId, kConfigViewId, kScanViewId}) {
        if (view == kConfigViewId) {
            document_.OpenViews();
        }
        frame->SwitchView(view);
        frame->show();
        WalkTabs(*frame, *frame, clipped);
    }
    // On failure the message lists each cut text on its own line, sorted and without duplicates as
    // the set keeps them.
    EXPECT_TRUE(clipped.empty()) << [&] {
        std::string all;
        for (const std::string& text : clipped) {
            all += "\n  " + text;
        }
        return all;
    }();
}

// Runs the test once per language code.
INSTANTIATE_TEST_SUITE_P(Languages, LayoutFitTest, ::testing::Values("en", "de"));

}  // namespace
}  // namespace vr6200::app
