#pragma once
// The application as widget tests start it: English, the source tree's
// assets, and no autosave while a test runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <memory>
#include <string_view>

#include "app/application.h"
#include "app/mainwindow.h"
#include "app/themestore.h"
#include "calc/tables.h"
#include "page/bars.h"
#include "page/frame.h"

namespace qmtest {

inline qm::AppOptions testAppOptions() {
  qm::AppOptions o;
  o.systemLocale = "en_US";
  o.assetDir = QM_SOURCE_DIR "/assets";
  o.timings = {600000, 600000};
  return o;
}

// The started page, shown at 1600 x 1000 with no bar animations, for tests
// that tap its widgets and wait for the one refresh a change asks for.
class StartedPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings().clear();
    qm::setBarAnimationsEnabled(false);
    app = std::make_unique<qm::Application>(testAppOptions());
    app->start(false);
    frame = qobject_cast<qm::PageFrame*>(app->page().frame());
    ASSERT_NE(frame, nullptr);
    app->window().resize(1600, 1000);
    app->window().show();
    settle();
  }
  void TearDown() override {
    app.reset();
    qm::setBarAnimationsEnabled(true);
    QSettings().clear();
  }

  qm::CalcState& state() { return app->state(); }
  void settle() {
    const int before = app->page().refreshCount();
    app->page().requestRefresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->page().refreshCount() > before; }, 1000));
    QApplication::processEvents();
  }
  void select(std::string_view character) {
    const qm::CharacterInfo* c = qm::findCharacter(character);
    ASSERT_NE(c, nullptr) << character;
    app->themes().setTheme(c->color);
    settle();
  }

  std::unique_ptr<qm::Application> app;
  qm::PageFrame* frame = nullptr;
};

}  // namespace qmtest
