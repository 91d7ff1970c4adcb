/*
 * Serialises credential questions from many worker threads so that one is shown at a time. Ask
 * queues a pointer to its own Turn under the mutex and waits until it is at the front with nothing
 * shown. It then either reuses credentials kept "for others" or shows a question through the
 * presenter with the lock released, and waits for the reply callback. Every state change notifies
 * changed_ so that waiters check again.
 */
#include "http/credential_prompt.h"

#include <chrono>

namespace vr6200::http {

// One asker's place in the line.
struct CredentialHandOver::Turn {
    std::string server;
    int port = 0;
};

CredentialHandOver::CredentialHandOver(std::shared_ptr<CredentialPresenter> presenter)
    : presenter_(std::move(presenter)) {}

template <typename Ready>
void CredentialHandOver::WaitUntil(std::unique_lock<std::mutex>& lock, Ready ready) {
    // A thread that need not keep events turning simply blocks on the condition variable.
    if (!presenter_->KeepsTurning()) {
        changed_.wait(lock, ready);
        return;
    }
    // The thread that shows the questions: its events keep turning, so that
    // the question before ours can be answered.
    while (!ready()) {
        // The lock is dropped around Turn so that the reply callback, which takes mutex_, can run;
        // the 5 ms wait bounds how long events stall.
        lock.unlock();
        presenter_->Turn();
        lock.lock();
        changed_.wait_for(lock, std::chrono::milliseconds(5), ready);
    }
}

CredentialPrompt::Answer CredentialHandOver::Ask(const std::string& server, int port,
                                                 std::string& user, std::string& password) {
    if (!presenter_)
        return Answer::Cancel;
    Turn turn{server, port};
    std::unique_lock lock(mutex_);
    queue_.push_back(&turn);
    // With nothing shown the count is set after the pop, below, instead.
    if (showing_)
        presenter_->SetWaiting(static_cast<int>(queue_.size()));
    WaitUntil(lock, [&] { return !showing_ && queue_.front() == &turn; });
    queue_.pop_front();

    const std::pair<std::string, int> unit(server, port);
    // When insert returns false, this unit already got the kept credentials once and they failed,
    // so it is asked again.
    if (for_others_ && answered_for_others_.insert(unit).second) {
        // Answered once for the other units of this run.
        user = for_others_->first;
        password = for_others_->second;
        changed_.notify_all();
        return Answer::Ok;
    }
    showing_ = true;
    presenter_->SetWaiting(static_cast<int>(queue_.size()));
    const UnitNamer namer = namer_;
    // Released before Show: a terminal answers inside Show, and its callback locks mutex_.
    lock.unlock();

    CredentialQuestion question;
    question.server = server;
    question.port = port;
    if (namer)
        question.unit = namer(server, port);
    question.user = user;
    question.password = password;
    // Written under our lock by whichever thread answers.
    auto reply = std::make_shared<std::optional<CredentialReply>>();
    presenter_->Show(question, [this, reply](const CredentialReply& given) {
        std::lock_guard guard(mutex_);
        *reply = given;
        changed_.notify_all();
    });

    lock.lock();
    WaitUntil(lock, [&] { return reply->has_value(); });
    const CredentialReply answer = std::move(**reply);
    showing_ = false;
    if (answer.answer == Answer::Ok && answer.for_others) {
        for_others_.emplace(answer.user, answer.password);
        answered_for_others_.insert(unit);
    }
    // showing_ is false again, so this wakes the next asker in the queue.
    changed_.notify_all();
    lock.unlock();
    if (answer.answer == Answer::Ok) {
        user = answer.user;
        password = answer.password;
    }
    return answer.answer;
}

void CredentialHandOver::ForgetForOthers() {
    // Callers hold mutex_ when calling this.
    for_others_.reset();
    answered_for_others_.clear();
}

void CredentialHandOver::BeginRun(UnitNamer namer) {
    std::lock_guard lock(mutex_);
    namer_ = std::move(namer);
    ForgetForOthers();
}

void CredentialHandOver::EndRun() {
    std::lock_guard lock(mutex_);
    namer_ = nullptr;
    ForgetForOthers();
}

int CredentialHandOver::Waiting() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
}

bool CredentialHandOver::Showing() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

}  // namespace vr6200::http
