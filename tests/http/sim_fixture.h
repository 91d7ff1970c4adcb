#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "http/cgi.h"
#include "http/http_options.h"
#include "sim/web/web_sim.h"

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

// Collects diagnostic lines from any thread.
class DiagnosticLog {
  public:
    void Add(const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    }
    std::string All() const {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const std::string& line : lines_)
            all += line + "\n";
        return all;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

constexpr const char* kDefaultPassword = "default-pw";

// Loopback options with a rule that sends every unit address to `sim`, and
// short time-outs so that faults end quickly.
inline HttpOptions LoopbackOptions(const sim::WebSim& sim, std::shared_ptr<DiagnosticLog> log) {
    HttpOptions options;
    options.connect_to.push_back(*ParseConnectToRule(sim.ConnectToRule()));
    options.loopback_only = true;
    options.connect_timeout = std::chrono::milliseconds(1000);
    options.stall_timeout = std::chrono::milliseconds(400);
    options.default_password = kDefaultPassword;
    options.diagnostic = [log](const std::string& line) { log->Add(line); };
    options.sleep = [](std::chrono::milliseconds) {};
    return options;
}

inline std::unique_ptr<sim::WebSim> StartSim(sim::WebAuth auth, std::vector<sim::WebUnit> units) {
    sim::WebSimOptions options;
    options.auth = auth;
    std::string error;
    auto sim = sim::WebSim::Start(options, std::move(units), error);
    EXPECT_TRUE(sim) << error;
    return sim;
}

inline std::string HeaderOf(const sim::WebRequestRecord& record, const std::string& name) {
    for (const auto& [key, value] : record.headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return "<none>";
}

}  // namespace vr6200::http::testing
