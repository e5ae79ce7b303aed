#pragma once
// What the main page's views, handlers and dialogs are given: the page's
// data, its refresh, the app's services and the openers that layers above
// set. Not a widget: nothing here depends on the page widget's class.
#include <functional>
#include <optional>

#include <QPointer>
#include <QString>
#include <QWidget>

class QDialog;

#include "appcore/settings.h"
#include "app/pagemodel.h"
#include "app/refreshscheduler.h"
#include "calc/state.h"
#include "widgets/translator.h"

namespace qm {

class HttpClient;
struct ShareDialogArgs;
enum class CompanionPage;
class Navigator;
class ThemeStore;

struct PageContext {
  CalcState& state;
  PageModel& model;
  RefreshScheduler& refresher;
  ThemeStore& themes;
  Translator& translator;
  const AppSettings& settings;
  HttpClient& http;
  // The page widget: dialogs open over its window, notices show on it.
  QWidget& host;
  Navigator* navigator = nullptr;

  // Opens the import-by-id dialog; set by the showcase import.
  std::function<void()> openImportDialog = {};
  // Opens the page's drawer; set by the page.
  std::function<void()> openDrawer = {};
  // Opens the notifications dialog and returns at once; set by the
  // application, which sees the dialogs.
  std::function<void()> openNotifications = {};
  // Makes the share-link dialog; set by the application, which sees the dialogs.
  std::function<QDialog*(const ShareDialogArgs&, QWidget* parent)> makeShareDialog = {};
  // Makes a companion page, or answers nullptr for one it does not make; set
  // by the application, which sees the pages.
  std::function<QWidget*(CompanionPage)> makeCompanionPage = {};

  QWidget* dialogParent() const { return host.window(); }

  // Translation of an English key in the page's language.
  QString T(std::string_view key) const { return translator.T(key); }
  QString T(const char* key) const { return translator.T(key); }
  QString T(const QString& key) const { return translator.T(key); }

  // The label setter every dialog hands its result to: a text is stored in
  // the model's `label` and refreshes the page; no text (a dismissed dialog)
  // does nothing.
  void setLabelAndRefresh(const std::optional<QString>& text) {
    if (!text) return;
    model.label = *text;
    refresher.requestRefresh();
  }
};

}  // namespace qm
