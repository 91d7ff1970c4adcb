// The user interface language: vr6200_<lang>.qm, looked up beside the
// program and in its data folder; without one the built-in English stays.
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace vr6200::app {

// The language asked for on the command line, else the system locale's
// language code ("de" from de_DE).
QString ChooseLanguage(const QString& switch_language, const QString& locale_name);

// Where translations are looked for, in this order: the program's folder,
// its data folder (../share/vr6200/translations), the user's data folders.
QStringList TranslationFolders();

// The path of vr6200_<language>.qm in the first folder that has it, or
// empty. "de_AT" falls back to "de".
QString FindTranslation(const QString& language, const QStringList& folders);

// Loads and installs the program's translation, the core's messages from
// vr6200_core_<language>.qm beside it (when there), and Qt's own for the
// standard buttons. Returns the file loaded, empty when none was found.
QString InstallTranslation(QCoreApplication& app, const QString& language,
                           const QStringList& folders);

// "System Settings = <its translation>": one text of the start view in the
// installed translation, to show that a loaded file is in use.
QString TranslationSample();

}  // namespace vr6200::app
