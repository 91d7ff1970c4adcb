#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace vr6200::http {

// Asks the user for a system name and password for one unit after the unit
// refused the credentials tried so far. The desktop program shows its dialog
// (marshalled to the user-interface thread: several workers may ask at once),
// the command line asks on the terminal or answers Cancel when it cannot ask.
class CredentialPrompt {
  public:
    enum class Answer { Ok, Cancel, Failed };

    virtual ~CredentialPrompt() = default;

    // `user` and `password` arrive preset with what was tried last; on Ok they
    // hold what the user typed (used as typed, not decoded).
    virtual Answer Ask(const std::string& server, int port, std::string& user,
                       std::string& password) = 0;
};

// A prompt that cannot ask.
class CancelPrompt : public CredentialPrompt {
  public:
    Answer Ask(const std::string&, int, std::string&, std::string&) override {
        return Answer::Cancel;
    }
};

// Lets one question through at a time, for prompts that cannot show several
// at once (a terminal). Workers that are refused together wait their turn.
class SerializedPrompt : public CredentialPrompt {
  public:
    explicit SerializedPrompt(std::shared_ptr<CredentialPrompt> inner) : inner_(std::move(inner)) {}
    Answer Ask(const std::string& server, int port, std::string& user,
               std::string& password) override {
        std::lock_guard lock(mutex_);
        return inner_ ? inner_->Ask(server, port, user, password) : Answer::Cancel;
    }

  private:
    std::mutex mutex_;
    std::shared_ptr<CredentialPrompt> inner_;
};

}  // namespace vr6200::http
