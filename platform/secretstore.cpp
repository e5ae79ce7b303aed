#include "platform/secretstore.h"

namespace qm::platform {

SecretStore& SecretStore::instance() {
  static SecretStore store;
  return store;
}

std::optional<std::string> SecretStore::read(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void SecretStore::write(const std::string& key, const std::string& value) { values_[key] = value; }

void SecretStore::remove(const std::string& key) { values_.erase(key); }

}  // namespace qm::platform
