// What an operation shows: a recorder of everything a run tells its observer
// (from any thread), and the English texts a front end shows of a result.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "commands/run.h"
#include "messages/messages.h"

namespace vr6200::test {

// Records a run as a front end follows it. Events are "started: " with the
// run's heading in English, then "finished"; units by number.
class RunRecorder : public commands::RunObserver {
  public:
    void RunStarted(messages::MessageId heading, int unit_count) override;
    void UnitStarted(int number, const std::string& name) override;
    void UnitEnded(const commands::UnitResult& unit) override;
    void RunFinished() override;

    // Called for every unit that starts, under the recorder's lock.
    std::function<void()> on_unit_started;

    messages::MessageId Heading() const;
    int UnitCount() const;
    std::vector<std::string> Events() const;
    // The units that started, and each ended unit's status name.
    std::set<int> Started() const;
    std::map<int, std::string> Ended() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    messages::MessageId heading_ = messages::MessageId::kNone;
    int unit_count_ = -1;
    std::vector<std::string> events_;
    std::set<int> started_;
    std::map<int, std::string> ended_;
};

// What a front end shows of a result, in order, in English: its message
// (with the failed units' lines) and then each note.
std::vector<std::string> Shown(const commands::RunResult& result);
// The English texts of notes.
std::vector<std::string> Shown(const std::vector<commands::Note>& notes);

}  // namespace vr6200::test
