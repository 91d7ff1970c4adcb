/*
 * Records everything a run reports to its observer, with one mutex guarding all state, so
 * callbacks from worker threads and reads from the test never race. Each getter returns a copy
 * taken under the lock. The Shown helpers turn a result or its notes into the English lines a
 * front end would display.
 */
#include "support/run_recorder.h"

namespace vr6200::test {

void RunRecorder::RunStarted(messages::MessageId heading, int unit_count) {
    std::lock_guard lock(mutex_);
    heading_ = heading;
    unit_count_ = unit_count;
    // The heading is rendered in English with no arguments.
    events_.push_back("started: " + messages::English({heading, {}}));
}

void RunRecorder::UnitStarted(int number, const std::string&) {
    std::lock_guard lock(mutex_);
    started_.insert(number);
    // The callback runs while the mutex is held, so it must not call the recorder's own getters;
    // std::mutex is not recursive.
    if (on_unit_started)
        on_unit_started();
}

void RunRecorder::UnitEnded(const commands::UnitResult& unit) {
    std::lock_guard lock(mutex_);
    // Keyed by unit number; a unit ending twice keeps only its last status.
    ended_[unit.number] = commands::StatusName(unit.status);
}

void RunRecorder::RunFinished() {
    std::lock_guard lock(mutex_);
    events_.push_back("finished");
}

messages::MessageId RunRecorder::Heading() const {
    std::lock_guard lock(mutex_);
    return heading_;
}

int RunRecorder::UnitCount() const {
    std::lock_guard lock(mutex_);
    return unit_count_;
}

std::vector<std::string> RunRecorder::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::set<int> RunRecorder::Started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::map<int, std::string> RunRecorder::Ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

// Restores the initial state, with -1 meaning no run has started.
void RunRecorder::Clear() {
    std::lock_guard lock(mutex_);
    heading_ = messages::MessageId::kNone;
    unit_count_ = -1;
    events_.clear();
    started_.clear();
    ended_.clear();
}

std::vector<std::string> Shown(const commands::RunResult& result) {
    std::vector<std::string> shown;
    // The message line is added only when its text is non-empty, so a result with only notes
    // yields just the notes.
    if (!result.message.text.empty())
        shown.push_back(commands::EnglishMessage(result));
    for (const std::string& text : Shown(result.notes))
        shown.push_back(text);
    return shown;
}

std::vector<std::string> Shown(const std::vector<commands::Note>& notes) {
    std::vector<std::string> shown;
    for (const commands::Note& note : notes)
        shown.push_back(messages::English(note.text));
    return shown;
}

}  // namespace vr6200::test
