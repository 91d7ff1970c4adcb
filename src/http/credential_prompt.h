// What happens when a unit refuses the credentials tried so far during a run
// and the user is asked for others. The HTTP client asks a CredentialPrompt;
// the one the front ends give it is the CredentialHandOver, which sequences
// the questions of all the run's workers and leaves only the showing of one
// question to a CredentialPresenter (the terminal, the desktop's dialog).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace vr6200::http {

// Asks the user for a system name and password for one unit after the unit
// refused the credentials tried so far. Called by several worker threads at
// once.
class CredentialPrompt {
  public:
    enum class Answer { Ok, Cancel, Failed };

    virtual ~CredentialPrompt() = default;

    // `user` and `password` arrive preset with what was tried last; on Ok they
    // hold what the user typed (used as typed, not decoded).
    virtual Answer Ask(const std::string& server, int port, std::string& user,
                       std::string& password) = 0;
};

// One question as a front end shows it.
struct CredentialQuestion {
    std::string server;
    int port = 0;
    // Which unit asks, as the run names it ("Unit 3 of 80, 192.168.1.13");
    // empty when the run names none.
    std::string unit;
    // What was tried last: the fields' presets.
    std::string user;
    std::string password;
};

// The user's answer to one question.
struct CredentialReply {
    CredentialPrompt::Answer answer = CredentialPrompt::Answer::Cancel;
    std::string user;
    std::string password;
    // "Use these credentials for the other units that ask in this run".
    bool for_others = false;
};

// Shows one question at a time; the hand-over decides which and when.
class CredentialPresenter {
  public:
    using Answered = std::function<void(const CredentialReply& reply)>;

    virtual ~CredentialPresenter() = default;

    // Shows `question`. `answered` is to be called exactly once, from any
    // thread, before or after Show returns (a terminal answers before; the
    // desktop's dialog, shown for a worker, later on its own thread). Never
    // called again before that answer came.
    virtual void Show(const CredentialQuestion& question, Answered answered) = 0;
    // How many more units wait to ask behind the question shown (or about to
    // be shown). Called with the hand-over's lock held, from any thread:
    // quick, and never waiting for the thread that shows.
    virtual void SetWaiting(int /*waiting*/) {}
    // Whether the calling thread must keep its events turning while it waits
    // for its turn or its answer (a desktop's user-interface thread, which
    // shows the dialogs): the hand-over then calls Turn every few
    // milliseconds instead of blocking.
    virtual bool KeepsTurning() const { return false; }
    virtual void Turn() {}
};

// The one hand-over of credential questions between a run's workers and the
// user: one question at a time, the others waiting in the order they came;
// the run's namer saying which unit asks; an answer given "for the other
// units" kept for the rest of the run and given to each later unit without
// asking (a unit answered that way that asks again is asked: those
// credentials did not do for it). Thread-safe; a null presenter answers
// Cancel.
class CredentialHandOver : public CredentialPrompt {
  public:
    // Names the unit at a connect address and port; called on the asking
    // thread while the run lasts, so it may only read what the run leaves
    // alone.
    using UnitNamer = std::function<std::string(const std::string& server, int port)>;

    explicit CredentialHandOver(std::shared_ptr<CredentialPresenter> presenter);
    CredentialHandOver(const CredentialHandOver&) = delete;
    CredentialHandOver& operator=(const CredentialHandOver&) = delete;

    Answer Ask(const std::string& server, int port, std::string& user,
               std::string& password) override;

    // A run begins or ends (on the thread that runs it, with no question
    // open): the credentials kept for the other units and the units
    // answered with them are forgotten at both ends. `namer` may be null.
    void BeginRun(UnitNamer namer);
    void EndRun();

    // How many units wait to ask behind the question shown.
    int Waiting() const;
    // Whether a question is shown now.
    bool Showing() const;

  private:
    struct Turn;

    // Waits until `ready` holds, turning the presenter's events when the
    // calling thread must not block.
    template <typename Ready>
    void WaitUntil(std::unique_lock<std::mutex>& lock, Ready ready);
    void ForgetForOthers();

    const std::shared_ptr<CredentialPresenter> presenter_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // The askers in the order they came; the first is shown once `showing_`
    // is false.
    std::deque<Turn*> queue_;
    bool showing_ = false;
    UnitNamer namer_;
    std::optional<std::pair<std::string, std::string>> for_others_;
    std::set<std::pair<std::string, int>> answered_for_others_;
};

}  // namespace vr6200::http
