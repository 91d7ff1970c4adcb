#pragma once

#include <map>
#include <mutex>
#include <string>

namespace vr6200::http {

// The authentication scheme a unit's web server asks for.
enum class AuthScheme { Unknown, None, Basic, Digest };

// Remembers per unit address and port which scheme it asked for. Shared by the
// worker threads of one run, hence the lock.
class AuthSchemeCache {
  public:
    AuthScheme Lookup(const std::string& server, int port) const;
    void Store(const std::string& server, int port, AuthScheme scheme);

  private:
    mutable std::mutex mutex_;
    std::map<std::string, AuthScheme> schemes_;
};

}  // namespace vr6200::http
