#pragma once
// Storage for secrets (the widget page's cookie). Without a system keyring the
// desktop keeps them in memory for the session only: a secret is never
// written to disk in the clear.
#include <map>
#include <optional>
#include <string>

namespace qm::platform {

class SecretStore {
 public:
  static SecretStore& instance();
  // False here: values do not outlive the process.
  bool persistent() const { return false; }
  std::optional<std::string> read(const std::string& key) const;
  void write(const std::string& key, const std::string& value);
  void remove(const std::string& key);

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace qm::platform
