#include "http/auth_scheme_cache.h"

namespace vr6200::http {

static std::string Key(const std::string& server, int port) {
    return server + ":" + std::to_string(port);
}

AuthScheme AuthSchemeCache::Lookup(const std::string& server, int port) const {
    std::lock_guard lock(mutex_);
    auto it = schemes_.find(Key(server, port));
    return it == schemes_.end() ? AuthScheme::Unknown : it->second;
}

void AuthSchemeCache::Store(const std::string& server, int port, AuthScheme scheme) {
    if (scheme == AuthScheme::Unknown)
        return;
    std::lock_guard lock(mutex_);
    schemes_[Key(server, port)] = scheme;
}

}  // namespace vr6200::http
