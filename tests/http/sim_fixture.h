// The HTTP layer's own test helper beside the shared simulated units.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "http/cgi.h"
#include "http/http_options.h"
#include "sim/web/web_sim.h"
#include "support/simulated_units.h"

namespace vr6200::http::testing {

// Answers from a script and counts the questions.
class ScriptedPrompt : public CredentialPrompt {
  public:
    struct Reply {
        Answer answer;
        std::string user;
        std::string password;
    };
    explicit ScriptedPrompt(std::vector<Reply> replies) : replies_(std::move(replies)) {}

    Answer Ask(const std::string&, int, std::string& user, std::string& password) override {
        std::lock_guard lock(mutex_);
        if (asked_ >= replies_.size())
            return Answer::Cancel;
        const Reply& reply = replies_[asked_++];
        if (reply.answer == Answer::Ok) {
            user = reply.user;
            password = reply.password;
        }
        return reply.answer;
    }
    size_t asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Reply> replies_;
    size_t asked_ = 0;
};

}  // namespace vr6200::http::testing
