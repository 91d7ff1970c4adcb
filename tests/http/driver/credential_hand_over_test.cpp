// The credentials hand-over with the run's workers asking at the same time,
// in-process: a presenter that shows one question and waits for the test to
// answer it, as a user would.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http/credential_prompt.h"

namespace vr6200::http {
namespace {

using namespace std::chrono_literals;
using Answer = CredentialPrompt::Answer;

// Keeps the question shown until the test answers it; counts how many are
// shown at once.
class HeldPresenter : public CredentialPresenter {
  public:
    void Show(const CredentialQuestion& question, Answered answered) override {
        std::lock_guard lock(mutex_);
        if (open_)
            ++overlaps_;
        open_ = true;
        question_ = question;
        answered_ = std::move(answered);
        changed_.notify_all();
    }
    void SetWaiting(int waiting) override {
        std::lock_guard lock(mutex_);
        waiting_ = waiting;
    }

    // The question shown, once one is (nothing after `limit`).
    std::optional<CredentialQuestion> WaitShown(std::chrono::milliseconds limit = 10s) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, limit, [this] { return open_; }))
            return std::nullopt;
        return question_;
    }
    bool Open() const {
        std::lock_guard lock(mutex_);
        return open_;
    }
    int Waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    int Overlaps() const {
        std::lock_guard lock(mutex_);
        return overlaps_;
    }
    void Reply(const CredentialReply& reply) {
        Answered answered;
        {
            std::lock_guard lock(mutex_);
            open_ = false;
            answered = std::move(answered_);
        }
        answered(reply);
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int overlaps_ = 0;
    int waiting_ = 0;
    CredentialQuestion question_;
    Answered answered_;
};

std::string Server(int unit) {
    return "192.168.1.1" + std::to_string(unit);
}

// One worker whose unit refused: asks on a thread of its own.
class Asker {
  public:
    Asker(CredentialHandOver& hand_over, int unit)
        : thread_([this, &hand_over, unit] {
              std::string user = "VR-6200";
              std::string password = "old";
              const Answer answer = hand_over.Ask(Server(unit), 80, user, password);
              got_ = (answer == Answer::Ok       ? "ok "
                      : answer == Answer::Cancel ? "cancel "
                                                 : "failed ") +
                     user + "/" + password;
              done_ = true;
          }) {}
    ~Asker() {
        if (thread_.joinable())
            thread_.join();
    }
    bool Done() const { return done_; }
    std::string Got() {
        thread_.join();
        return got_;
    }

  private:
    std::atomic<bool> done_{false};
    std::string got_;
    std::thread thread_;
};

CredentialReply Ok(const std::string& user, const std::string& password, bool for_others = false) {
    return {Answer::Ok, user, password, for_others};
}
CredentialReply Cancel(bool for_others = false) {
    return {Answer::Cancel, "typed", "typed", for_others};
}

// Polls until `ready` holds: the askers only move when answered, so what
// they reach is stable.
template <typename Ready>
bool Eventually(Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct Phase {
    bool new_run = false;                  // the run ends and a new one begins first
    std::vector<int> asking;               // units refused at once, asking in this order
    std::vector<CredentialReply> replies;  // the user's answers, question by question
    std::vector<std::string> shown;        // which unit each question named
    std::vector<int> waiting;              // how many waited behind it
    std::vector<std::string> got;          // what each asker ended with
};

TEST(CredentialHandOver, AsksOneQuestionAtATimeAndKeepsAnAnswerForTheOthersForOneRun) {
    const std::string cancelled = "cancel VR-6200/old";
    const struct {
        const char* what;
        std::vector<Phase> phases;
    } cases[] = {
        {"one at a time, in the order they came",
         {{false,
           {1, 2, 3},
           {Cancel(), Ok("Plant", "a"), Ok("Plant", "b")},
           {"unit 1", "unit 2", "unit 3"},
           {2, 1, 0},
           {cancelled, "ok Plant/a", "ok Plant/b"}}}},
        {"an answer for the others answers those that wait and those that come later",
         {{false,
           {1, 2, 3},
           {Ok("Plant", "a", true)},
           {"unit 1"},
           {2},
           {"ok Plant/a", "ok Plant/a", "ok Plant/a"}},
          {false, {4}, {}, {}, {}, {"ok Plant/a"}}}},
        {"a unit answered that way that is refused again is asked",
         {{false, {1, 2}, {Ok("Plant", "a", true)}, {"unit 1"}, {1}, {"ok Plant/a", "ok Plant/a"}},
          {false, {2}, {Ok("Plant", "b")}, {"unit 2"}, {0}, {"ok Plant/b"}},
          {false, {1}, {Cancel()}, {"unit 1"}, {0}, {cancelled}},
          {false, {3}, {}, {}, {}, {"ok Plant/a"}}}},
        {"the answer for the others is forgotten when the run ends",
         {{false, {1}, {Ok("Plant", "a", true)}, {"unit 1"}, {0}, {"ok Plant/a"}},
          {true, {2}, {Cancel()}, {"unit 2"}, {0}, {cancelled}}}},
        {"Cancel keeps what was tried and answers nothing for the others",
         {{false,
           {1, 2},
           {Cancel(true), Cancel()},
           {"unit 1", "unit 2"},
           {1, 0},
           {cancelled, cancelled}}}},
    };
    const auto namer = [](const std::string& server, int port) {
        EXPECT_EQ(port, 80);
        return "unit " + server.substr(server.size() - 1);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto presenter = std::make_shared<HeldPresenter>();
        CredentialHandOver hand_over(presenter);
        hand_over.BeginRun(namer);
        for (size_t p = 0; p < c.phases.size(); ++p) {
            const Phase& phase = c.phases[p];
            SCOPED_TRACE("phase " + std::to_string(p + 1));
            if (phase.new_run) {
                hand_over.EndRun();
                hand_over.BeginRun(namer);
            }
            std::vector<std::unique_ptr<Asker>> askers;
            for (const int unit : phase.asking) {
                askers.push_back(std::make_unique<Asker>(hand_over, unit));
                // Each has taken its place before the next asks.
                ASSERT_TRUE(Eventually([&] {
                    int asking = 0;
                    for (const auto& asker : askers)
                        asking += asker->Done() ? 0 : 1;
                    return hand_over.Waiting() + (hand_over.Showing() ? 1 : 0) == asking;
                }));
            }
            std::vector<std::string> shown;
            std::vector<int> waiting;
            for (const CredentialReply& reply : phase.replies) {
                const std::optional<CredentialQuestion> question = presenter->WaitShown();
                ASSERT_TRUE(question);
                EXPECT_EQ(question->user, "VR-6200");  // what was tried last
                EXPECT_EQ(question->password, "old");
                shown.push_back(question->unit);
                waiting.push_back(presenter->Waiting());
                EXPECT_EQ(hand_over.Waiting(), waiting.back());
                presenter->Reply(reply);
            }
            std::vector<std::string> got;
            for (const auto& asker : askers)
                got.push_back(asker->Got());
            EXPECT_EQ(shown, phase.shown);
            EXPECT_EQ(waiting, phase.waiting);
            EXPECT_EQ(got, phase.got);
            EXPECT_FALSE(presenter->Open());
        }
        EXPECT_EQ(presenter->Overlaps(), 0);
        hand_over.EndRun();
    }
}

// Shows on one thread that must keep turning (as a desktop's user-interface
// thread): a question a worker handed over waits there for the user, and a
// question asked on that thread itself is shown there at once.
class TurningPresenter : public CredentialPresenter {
  public:
    explicit TurningPresenter(std::thread::id turning) : turning_(turning) {}

    void Show(const CredentialQuestion& question, Answered answered) override {
        if (std::this_thread::get_id() == turning_) {
            shown_on_turning_ = question.server;
            answered(CredentialReply{Answer::Ok, "Plant", "modal", false});
            return;
        }
        std::lock_guard lock(mutex_);
        pending_ = std::move(answered);
    }
    bool KeepsTurning() const override { return std::this_thread::get_id() == turning_; }
    // The user answers the worker's question, as the turning thread's events
    // deliver the click.
    void Turn() override {
        ++turns_;
        Answered answered;
        {
            std::lock_guard lock(mutex_);
            answered = std::move(pending_);
            pending_ = nullptr;
        }
        if (answered)
            answered(CredentialReply{Answer::Ok, "Plant", "worker", false});
    }
    bool Pending() const {
        std::lock_guard lock(mutex_);
        return static_cast<bool>(pending_);
    }

    std::string shown_on_turning_;
    int turns_ = 0;

  private:
    const std::thread::id turning_;
    mutable std::mutex mutex_;
    Answered pending_;
};

TEST(CredentialHandOver, AskedOnTheThreadThatShowsItWaitsItsTurnWithoutBlockingThatThread) {
    auto presenter = std::make_shared<TurningPresenter>(std::this_thread::get_id());
    CredentialHandOver hand_over(presenter);
    Asker worker(hand_over, 1);
    ASSERT_TRUE(Eventually([&] { return presenter->Pending(); }));
    std::string user = "VR-6200";
    std::string password = "old";
    // Blocking here would keep the worker's question from ever being answered.
    EXPECT_EQ(hand_over.Ask(Server(2), 80, user, password), Answer::Ok);
    EXPECT_EQ(password, "modal");
    EXPECT_EQ(presenter->shown_on_turning_, Server(2));
    EXPECT_GE(presenter->turns_, 1);
    EXPECT_EQ(worker.Got(), "ok Plant/worker");
}

TEST(CredentialHandOver, WithoutAPresenterEveryQuestionIsCancelled) {
    CredentialHandOver hand_over(nullptr);
    std::string user = "VR-6200";
    std::string password = "old";
    EXPECT_EQ(hand_over.Ask(Server(1), 80, user, password), Answer::Cancel);
    EXPECT_EQ(password, "old");
}

}  // namespace
}  // namespace vr6200::http
