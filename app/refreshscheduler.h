#pragma once
// What panels and handlers know of the page's refresh: they ask for one,
// register to be refreshed, and may hear when one is done.
#include <QObject>

#include "app/panel.h"

namespace qm {

class RefreshScheduler : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Every control handler writes the state and calls this. All requests of
  // one event-loop turn make one refresh: the theme follows the state's
  // character, buildcalc runs, then every registered panel updates.
  virtual void requestRefresh() = 0;
  // Registers a panel until removePanel or until `lifetime` is destroyed.
  virtual void addPanel(Panel* panel, QObject* lifetime = nullptr) = 0;
  virtual void removePanel(Panel* panel) = 0;
  virtual int refreshCount() const = 0;

 signals:
  // Just before the panels update, and once they all have.
  void refreshing();
  void refreshed();
};

}  // namespace qm
