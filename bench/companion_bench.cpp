// The build browser with 101 saved builds, offscreen: opening the page up to
// its first painted frame, and one frame of scrolling the saved band.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>

#include "appcore/buildcode.h"
#include "mainpage/homepage.h"
#include "app/themestore.h"
#include "calc/tables.h"
#include "companions/buildcards.h"
#include "companions/buildbrowser.h"
#include "widgets/translator.h"

namespace {

using namespace qm;

void ensureApp() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "qm_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  new QApplication(argc, argv);
  QApplication::setStyle("Fusion");
  QCoreApplication::setOrganizationName("QuellmarkBench");
  QCoreApplication::setApplicationName("QuellmarkBench");
}

struct Dojo {
  CalcState state;
  std::unique_ptr<Translator> translator;
  std::unique_ptr<ThemeStore> themes;
  std::unique_ptr<HomePageState> home;

  Dojo() {
    ensureApp();
    translator = std::make_unique<Translator>(QM_ASSET_DIR, "en_US");
    themes = std::make_unique<ThemeStore>();
    home = std::make_unique<HomePageState>(state, *themes, *translator, AppSettings{}, StartupTimings{});
    // 101 saved builds (the list's bound), every character in turn.
    QStringList items;
    const auto roster = characterinfo();
    for (int i = 0; i < 101; ++i) {
      CalcState s;
      s.character = std::string(roster[static_cast<std::size_t>(i) % roster.size()].key);
      s.Constellation = i % 7;
      items << QString::fromStdString(exportdata(s));
    }
    QSettings().setValue("items", items);
  }
};

Dojo& dojo() {
  static Dojo* d = new Dojo;
  return *d;
}

// From the page's construction (which reads and sorts the 101 entries) to its
// first frame painted in full.
void BM_SavedBuildsOpenAndPaint(benchmark::State& st) {
  Dojo& d = dojo();
  for (auto _ : st) {
    auto page = std::make_unique<BuildBrowserPage>(d.home->context());
    page->resize(1280, 900);
    page->show();
    QApplication::processEvents();
    page->repaint();
    benchmark::DoNotOptimize(page->savedBand()->madeCount());
  }
}
BENCHMARK(BM_SavedBuildsOpenAndPaint)->Unit(benchmark::kMillisecond);

// One frame of scrolling the saved band by 40 px: new cards made as they come
// into view, and the window painted.
void BM_SavedBandScrollFrame(benchmark::State& st) {
  Dojo& d = dojo();
  auto page = std::make_unique<BuildBrowserPage>(d.home->context());
  page->resize(1280, 900);
  page->show();
  QApplication::processEvents();
  QScrollBar* bar = page->savedBand()->horizontalScrollBar();
  int x = 0;
  for (auto _ : st) {
    x = x + 40 > bar->maximum() ? 0 : x + 40;
    bar->setValue(x);
    page->repaint();
  }
  st.counters["cardsMade"] = page->savedBand()->madeCount();
}
BENCHMARK(BM_SavedBandScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
