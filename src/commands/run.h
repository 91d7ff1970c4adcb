// What every operation of the command layer hands back, and how a front end
// follows a run while it lasts. An operation returns a RunResult: an overall
// status, the message to show with its arguments, and one UnitResult per unit
// it worked on. The front ends only render these (a message box, a terminal
// line, JSON); exit codes and icons come from the statuses, never from texts.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "messages/messages.h"

namespace vr6200::commands {

using messages::MessageId;

// How one unit's work ended.
enum class UnitStatus {
    kOk,
    kUnreachable,         // no connection, or it broke off
    kCredentialsRefused,  // refused every name and password tried
    kTimedOut,            // stopped answering
    kBadFile,             // a download brought no valid configuration file
    kRejected,            // answered NG or with an error status
    kBlocked,             // not sent: the address is no loopback one (--loopback-only)
    kNotStarted,          // the run was stopped before this unit's turn
    kMismatch,            // took the file but holds something else (read back)
};

// A status's name for scripts and JSON: "ok", "unreachable",
// "credentials_refused", "timed_out", "bad_file", "rejected", "blocked",
// "not_started", "mismatch".
const char* StatusName(UnitStatus status);

// One unit of a run: its slot number, name and dotted connect address, how
// it ended and the message saying why (kNone when it succeeded).
struct UnitResult {
    int number = 0;
    std::string name;
    std::string address;
    UnitStatus status = UnitStatus::kOk;
    messages::Text message;
};

// How a whole operation ended.
enum class RunStatus {
    kCompleted,           // done; every unit that was worked on succeeded
    kUnitsFailed,         // done; some units failed (see the units)
    kStopped,             // stopped on request; units not started are marked so
    kRefused,             // the checks before the run refused it (bad input); nothing sent
    kUnappliedFiles,      // unit files of the system were not applied; nothing saved or sent
    kSaveFailed,          // saving the system failed
    kCleanupFailed,       // done and saved, but a step after it failed (a folder stays)
    kCancelled,           // the user cancelled (a save dialog); nothing to show
    kNothingToDo,         // nothing had changed; nothing sent
    kSnapshotIncomplete,  // what some units hold could not be kept first; nothing sent
};

enum class Severity { kInformation, kWarning, kError };

// A message for the user with its severity (a box's icon, the CLI's stream).
// The caption kNone: none of its own (the command line prints the text
// alone; the desktop program uses the program's caption).
struct Note {
    Severity severity = Severity::kWarning;
    messages::Text text;
    MessageId caption = MessageId::kCaption;
};

struct RunResult {
    RunStatus status = RunStatus::kCompleted;
    // What to show at the end: the completion message, the failure header
    // (the failed units' lines follow it) or why the operation stopped;
    // kNone when there is nothing to show.
    Note message;
    // Every unit the run worked on, in slot order; empty when no run began.
    std::vector<UnitResult> units;
    // Further messages, to show after `message` in this order.
    std::vector<Note> notes;

    // Whether the units were worked on (the run began).
    bool ran = false;
    // The system file was written by the operation.
    bool saved = false;
    // An upload's snapshot of what the units held: its name and folder
    // (empty: none was kept).
    std::string snapshot;
    std::string snapshot_folder;

    std::vector<UnitResult> Failed() const;
    bool AnyUnitFailed() const;
};

// Follows a run. RunStarted and RunFinished come on the thread that called
// the operation; UnitStarted and UnitEnded come from the worker threads, one
// per unit, at the same time: implementations must be thread-safe and quick
// (count, queue, post to the user-interface thread; never block on it).
// UnitEnded comes for every unit, also for one that was not started. After a
// download the result may still judge a unit's file bad that its UnitEnded
// reported as fine (two units naming one slot): the RunResult counts.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // Before the first unit: the heading of the run ("Uploading settings
    // file.") and how many units it works on.
    virtual void RunStarted(MessageId heading, int unit_count) = 0;
    virtual void UnitStarted(int number, const std::string& name) = 0;
    virtual void UnitEnded(const UnitResult& unit) = 0;
    // After the last unit ended, before the operation saves or returns.
    virtual void RunFinished() = 0;
};

// "Stop after the running units": once requested (from any thread), units
// whose work has not begun are not started and end kNotStarted; running ones
// finish. A request made before a run stops all of it.
class StopRequest {
  public:
    void Request() { stop_.store(true); }
    bool Requested() const { return stop_.load(); }
    void Reset() { stop_.store(false); }
    const std::atomic<bool>* Flag() const { return &stop_; }

  private:
    std::atomic<bool> stop_{false};
};

// The English rendering of a result, as the command line shows it: the
// message, then each failed unit's line when it is the failure header.
std::string EnglishMessage(const RunResult& result);

// One failed unit's line of the failure list: a line end, the name,
// " (id=N ,", the address, "): " and `reason` (the unit's message rendered).
std::string FailureLine(const UnitResult& unit, const std::string& reason);

}  // namespace vr6200::commands
