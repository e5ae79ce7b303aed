#pragma once
// The share-link dialog: the link of a shared build with buttons to open it
// in the browser and to copy it.
#include <functional>

#include <QColor>
#include <QDialog>
#include <QString>
#include <QUrl>

#include "widgets/inwindowdialog.h"

namespace qm {

struct PageContext;
class Translator;

class ShareLinkDialog : public InWindowDialog {
  Q_OBJECT
 public:
  // `openUrl` opens an address (false: it cannot); `copied` runs once the
  // link is on the clipboard; `failed` hears why the link could not be opened.
  ShareLinkDialog(const Translator& tr, const QString& link, const QColor& buttonColor,
                  std::function<bool(const QUrl&)> openUrl, std::function<void()> copied,
                  std::function<void(const QString&)> failed, QWidget* parent = nullptr);

  const QString& link() const { return link_; }
  void openLink();
  void copyLink();

 private:
  QString link_;
  std::function<bool(const QUrl&)> openUrl_;
  std::function<void()> copied_;
  std::function<void(const QString&)> failed_;
};

// Makes the build transports' share dialog this one.
void registerShareDialog(PageContext& page);

}  // namespace qm
