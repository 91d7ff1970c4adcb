// `report NAME --pdf FILE`: the printed report of a system as PDF.
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/system_session.h"
#include "site/report.h"
#ifdef VR6200_HAVE_REPORT
#include "report/report_renderer.h"
#endif

namespace vr6200::cli {

namespace {

// Opens the named system, builds its report as HTML and renders that to the PDF file; the command
// exists in every build but can only succeed where the renderer is compiled in.
class ReportCommand : public Command {
  public:
    ReportCommand()
        : Command("report", "Write the system's report (units, stations, zones, groups) as PDF") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
        app.add_option("--pdf", pdf_, "The PDF file to write")->required();
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        // Open has reported its own failure; its status is returned unchanged.
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
#ifdef VR6200_HAVE_REPORT
        std::string error;
        // The PDF's title is the report title, a colon and the system's name; on failure WritePdf
        // fills error, which is shown.
        if (!report::WritePdf(
                site::BuildReportHtml(session.GetSystem()), pdf_,
                std::string(site::kReportTitle) + ": " + session.GetSystem().GetSystemName(),
                error)) {
            context.Error(error);
            return kExitUnitFailed;
        }
        return kExitOk;
#else
        // Builds without the renderer still accept the command and always fail it, after opening
        // the system.
        context.Error("this build has no report renderer (built without Qt)");
        return kExitUnitFailed;
#endif
    }

  private:
    std::string name_;
    std::string pdf_;
};

}  // namespace

std::unique_ptr<Command> MakeReportCommand() {
    return std::make_unique<ReportCommand>();
}

}  // namespace vr6200::cli
