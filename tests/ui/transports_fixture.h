#pragma once
// The page's build transports and showcase import beside the app, with the
// notices they show kept in order.
#include <memory>
#include <vector>

#include <QTest>

#include "app/transports.h"
#include "dialogs/showcaseimport.h"
#include "tests/ui/app_fixture.h"

namespace qmtest {

class TransportsAppTest : public AppTest {
 protected:
  void TearDown() override {
    dropTransports();
    AppTest::TearDown();
  }

  // For the app made last; both go before it does.
  void makeTransports() {
    transports = std::make_unique<qm::BuildTransports>(page().context());
    import = std::make_unique<qm::ShowcaseImport>(page().context());
    qm::NoticeSink sink{[this](const qm::Notice& n, const QString&) { notices.push_back(n); }, [this] { ++hides; }};
    transports->setNotices(sink);
    import->setNotices(sink);
  }
  void dropTransports() {
    import.reset();
    transports.reset();
  }
  bool waitForNotice(std::size_t count, int ms = 10000) {
    return QTest::qWaitFor([&] { return notices.size() >= count; }, ms);
  }
  // Until the app has no request in flight: see qmtest::requestsEnded.
  bool requestsEnded(int ms = 10000) { return qmtest::requestsEnded(page().context().http, ms); }

  std::unique_ptr<qm::BuildTransports> transports;
  std::unique_ptr<qm::ShowcaseImport> import;
  std::vector<qm::Notice> notices;
  int hides = 0;
};

}  // namespace qmtest
