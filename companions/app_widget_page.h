#pragma once
// The home-screen widget's set-up: the account cookie (kept in the secret
// store only), the game server, the help page, and Save, which on iOS hands
// both to the native widget over "AppWidgetChannel".
#include <string>

#include <QWidget>

#include "appcore/companionsetup.h"

class QLineEdit;
class QPushButton;

namespace qm {

struct PageContext;
class WheelPicker;

class AppWidgetPage : public QWidget {
  Q_OBJECT
 public:
  explicit AppWidgetPage(PageContext& home, QWidget* parent = nullptr);

  // ---- State -------------------------------------------------------------------------
  const QString& cookietext() const { return cookietext_; }
  int serverindex() const { return serverindex_; }
  const OrvantaServer& selectedserver() const { return selectedserver_; }

  void fetchServerStatus();
  // Opens the picker popup; it closes on a tap outside it.
  WheelPicker* showPicker();
  void save();
  void openHelp();

  QLineEdit* cookieField() const { return cookieField_; }
  QPushButton* serverButton() const { return serverButton_; }
  QPushButton* helpButton() const { return help_; }
  QPushButton* saveAction() const { return saveAction_; }

 signals:
  void loaded();
  void saved(bool ok);

 private:
  void selectServer(int index);
  void retranslate();

  PageContext& home_;
  QString cookietext_;
  int serverindex_ = 0;
  OrvantaServer selectedserver_;
  QLineEdit* cookieField_;
  QPushButton* serverButton_;
  QPushButton* help_;
  QPushButton* saveAction_;
};

}  // namespace qm
