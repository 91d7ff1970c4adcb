#pragma once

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

}  // namespace vr6200::http
