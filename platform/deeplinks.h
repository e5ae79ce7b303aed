#pragma once
// The deep-link facility: the link that started the app and later links.
// Only iOS delivers links; on a desktop there is neither.
#include <optional>

#include <QObject>
#include <QString>

namespace qm::platform {

class DeepLinkSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  std::optional<QString> initialLink() const { return std::nullopt; }

 signals:
  void linkReceived(const QString& link);
  void errorReceived(const QString& error);
};

}  // namespace qm::platform
