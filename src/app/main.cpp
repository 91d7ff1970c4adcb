/*
 * Starts the program: it answers --help and --version before any display exists, then creates the
 * Qt application, fixes the numeric locale, parses the options, installs a translation and builds
 * the transfer environment. Only after all of that does it wire the document, the shell and the
 * desktop commands together and run the event loop. Help, version, a shown translation and a
 * cancelled system choice exit with 0. Bad options or a bad environment exit with 2. A failed
 * start-up or a missing translation file exits with 1.
 */
#include <QApplication>
#include <QLocale>
#include <clocale>
#include <cstdio>
#include <string_view>

#include "app/app_options.h"
#include "app/desktop_commands.h"
#include "app/files_document.h"
#include "app/r6200_app.h"
#include "app/translations.h"
#include "dialogs/about_dlg.h"
#include "model/system.h"

using namespace vr6200::app;

int main(int argc, char** argv) {
    // Help and the version need no display.
    for (int i = 1; i < argc; ++i) {
        // This raw scan of argv runs before QApplication is constructed, so these two requests are
        // answered without one; the full parse below sees the arguments again.
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::fputs(AppOptionsUsage().c_str(), stdout);
            return 0;
        }
        if (std::string_view(argv[i]) == "--version") {
            std::printf("vr6200 %s\n", qPrintable(ProgramVersion()));
            return 0;
        }
    }
    QApplication application(argc, argv);
    // Qt adopts the user's locale for the C library; the file formats and
    // the core's number conversions need "." as the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("vr6200"));
    // Desktops match the windows to the installed vr6200.desktop (its icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("vr6200"));

    // Index 0, the program name, is skipped; the parser gets only the options.
    std::vector<std::string> args;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        args.push_back(arguments[i].toStdString());
    }
    const ParsedOptions parsed = ParseAppOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "vr6200: %s\n%s", parsed.error.c_str(), AppOptionsUsage().c_str());
        return 2;
    }
    // A help request that the parser recognised prints the same usage text as the early scan.
    if (parsed.options.help) {
        std::fputs(AppOptionsUsage().c_str(), stdout);
        return 0;
    }

    // The option's language, which may be empty, and the system locale name (such as "de_DE") both
    // go to the chooser.
    const QString language =
        ChooseLanguage(QString::fromStdString(parsed.options.language), QLocale::system().name());
    // An empty result means no translation file was installed; the check below relies on that.
    const QString translation = InstallTranslation(application, language, TranslationFolders());
    // Prints the chosen file and a translated sample, then ends without asking for a system.
    if (parsed.options.show_translation) {
        if (translation.isEmpty()) {
            std::fprintf(stderr, "vr6200: no translation file for language %s\n",
                         qPrintable(language));
            return 1;
        }
        std::printf("translation: %s\n%s\n", qPrintable(translation),
                    qPrintable(TranslationSample()));
        return 0;
    }

    vr6200::http::TransferEnvironment environment;
    std::string error;
    // An environment that cannot be built is reported like an option error, with exit code 2 and
    // the usage text.
    if (!MakeTransferEnvironment(parsed.options, environment, error)) {
        std::fprintf(stderr, "vr6200: %s\n%s", error.c_str(), AppOptionsUsage().c_str());
        return 2;
    }

    // The document is declared before the shell and the commands, which hold it by reference, so
    // it is destroyed after them.
    FilesSystemDocument document(*vr6200::GetSystem());
    R6200App shell(parsed.options, document);
    DesktopCommands commands(shell, document, std::move(environment));
    commands.Install();
    int result = 1;
    // When InitInstance fails, an empty Error() is the cancel case; otherwise the message is
    // printed and the exit code stays 1.
    if (shell.InitInstance()) {
        result = QApplication::exec();
    } else if (!shell.Error().empty()) {
        std::fprintf(stderr, "vr6200: %s\n", shell.Error().c_str());
    } else {
        result = 0;  // the user cancelled the system choice
    }
    // Runs on every path after start-up was attempted, so the startup file is written even after a
    // cancel.
    shell.ExitInstance();
    return result;
}
