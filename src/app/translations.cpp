/*
 * Picks the interface language and installs the matching translations: the program's file, the
 * core's file beside it, and Qt's base translations. The language comes from the command-line
 * switch, or else from the locale name. The program file is searched as the full language, then as
 * its part before "_", in each folder in order, and the first existing file wins. Without a
 * program file, nothing is installed.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

namespace vr6200::app {

QString ChooseLanguage(const QString& switch_language, const QString& locale_name) {
    if (!switch_language.isEmpty()) {
        return switch_language;
    }
    // For example, "de_DE" gives "de" and "en-US" gives "en". The "C" locale maps to English.
    QString language = locale_name.section(QLatin1Char('_'), 0, 0);
    language = language.section(QLatin1Char('-'), 0, 0);
    return language == QLatin1String("C") ? QStringLiteral("en") : language;
}

QStringList TranslationFolders() {
    const QString program_dir = QCoreApplication::applicationDirPath();
    QStringList folders{
        program_dir,
        QDir::cleanPath(program_dir + QStringLiteral("/../share/vr6200/translations"))};
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation)) {
        folders.append(data + QStringLiteral("/translations"));
    }
    return folders;
}

QString FindTranslation(const QString& language, const QStringList& folders) {
    if (language.isEmpty()) {
        return {};
    }
    QStringList candidates{language};
    const QString base = language.section(QLatin1Char('_'), 0, 0);
    // A switch such as "pt_BR" tries vr6200_pt_BR.qm in every folder before vr6200_pt.qm.
    if (base != language) {
        candidates.append(base);
    }
    for (const QString& candidate : candidates) {
        for (const QString& folder : folders) {
            const QString path =
                folder + QStringLiteral("/vr6200_") + candidate + QStringLiteral(".qm");
            if (QFileInfo::exists(path)) {
                return path;
            }
        }
    }
    return {};
}

QString InstallTranslation(QCoreApplication& app, const QString& language,
                           const QStringList& folders) {
    const QString path = FindTranslation(language, folders);
    if (path.isEmpty()) {
        return {};
    }
    // Translators are parented to the application, so installed ones live as long as it does. A
    // failed load is deleted at once.
    auto* translator = new QTranslator(&app);
    if (!translator->load(path)) {
        delete translator;
        return {};
    }
    QCoreApplication::installTranslator(translator);
    // The core's messages come in a file of their own beside it.
    const QString core_path = QFileInfo(path).path() + QStringLiteral("/vr6200_core_") +
                              QFileInfo(path).fileName().mid(7);
    auto* core_translator = new QTranslator(&app);
    if (core_translator->load(core_path)) {
        QCoreApplication::installTranslator(core_translator);
    } else {
        delete core_translator;
    }
    auto* qt_translator = new QTranslator(&app);
    // Qt's file is named after the language as asked, not after the candidate found.
    if (qt_translator->load(QStringLiteral("qtbase_") + language,
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt_translator);
    } else {
        delete qt_translator;
    }
    return path;
}

QString TranslationSample() {
    const char* source = "System Settings";
    // Returns the source text and its translation in the R6200View context: "System Settings =
    // System Settings" when no translation for it is installed.
    return QString::fromLatin1(source) + QStringLiteral(" = ") +
           QCoreApplication::translate("vr6200::app::R6200View", source);
}

}  // namespace vr6200::app
