// One QApplication for the whole test program, offscreen unless the caller
// chose a platform; and a helper that runs the event loop until a condition
// holds.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <cstdlib>
#include <functional>
#include <ostream>

namespace vr6200::test {

inline QApplication& GuiApp() {
    static int argc = 1;
    static char name[] = "vr6200_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A member placed before widgets makes sure the application exists first.
struct GuiAppGuard {
    GuiAppGuard() { GuiApp(); }
};

// Processes events until `done` holds or `timeout_ms` passed; returns done().
inline bool ProcessUntil(const std::function<bool()>& done, int timeout_ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeout_ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

}  // namespace vr6200::test

// Readable QStrings in test failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
