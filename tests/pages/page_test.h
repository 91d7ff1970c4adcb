// What the page tests share: the offscreen application, a system of given
// units, message boxes that record and answer, and typing into a grid cell.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <initializer_list>
#include <memory>

#include "app/gui_test.h"
#include "dialogs/grid_widget.h"
#include "dialogs/message_box.h"
#include "model/model_names.h"
#include "model/system.h"

namespace vr6200::pages::test {

using vr6200::test::ProcessUntil;

// Units in slots 1.. in the given order.
inline std::unique_ptr<System> MakeSystem(std::initializer_list<const char*> models) {
    auto system = std::make_unique<VR6200System>();
    system->Load();
    int slot = 1;
    for (const char* model : models) {
        system->InsertUnit(slot++, model);
    }
    return system;
}

// Lets queued rebuilds, deferred messages and grid batches run.
inline void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

class PageTest : public ::testing::Test {
  protected:
    PageTest() : boxes_guard_(boxes) {}

    vr6200::test::GuiAppGuard app_guard;
    app::RecordingMessageBoxes boxes;

  private:
    app::ScopedMessageBoxes boxes_guard_;
};

// Types `text` into a data cell's editor and presses Enter, as the user
// would. False when no editor opened.
inline bool TypeIntoCell(app::GridWidget& grid, int row, int col, const QString& text) {
    grid.window()->show();
    if (!QTest::qWaitForWindowExposed(grid.window())) {
        return false;
    }
    grid.EditCell(row, col);
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.Model().IndexOf(row, col)));
    if (editor == nullptr) {
        return false;
    }
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    return true;
}

}  // namespace vr6200::pages::test
