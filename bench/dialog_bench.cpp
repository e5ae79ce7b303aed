// The page's modal dialogs with the real application object (its main window,
// its page and its dimming layer) at a 1920x1080 window: the weapon picker,
// the sub-stat editor and the damage card opened and closed, and one step of
// the sub-stat editor with the page behind following it.
//
// Times, each from the call that opens (or the click) on:
//   painted - the end of the first paint pass that painted the dialog,
//             flush included;
//   idle    - the end of the last event handled before the event loop had
//             nothing left to do for kQuietMs (timers of the app included).
// The iteration time is open to idle; the counters give both, in ms.
//
// The platform plugin is QT_QPA_PLATFORM's (offscreen when unset): a second
// top-level window costs more under a real X server with a window manager
// than offscreen, so compare under the one the user has. These benchmarks
// make their own QApplication to see each event's end; run them on their own
// (--benchmark_filter=BM_Dialog) when others in this program made one first.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <functional>
#include <memory>

#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "app/mainwindow.h"
#include "app/pagecontext.h"
#include "dialogs/damagecard.h"
#include "dialogs/substateditor.h"
#include "dialogs/weaponpicker.h"
#include "mainpage/frame.h"
#include "mainpage/homepage.h"
#include "shell/application.h"
#include "widgets/barstrip.h"

namespace {

using namespace qm;
using Clock = std::chrono::steady_clock;

constexpr int kQuietMs = 60;     // no event for this long: the loop is idle
constexpr int kGiveUpMs = 5000;  // a dialog that never paints or never settles
constexpr int kWidth = 1920, kHeight = 1080;

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The CPU time of this process (all its threads), ms: what the wall times
// are made of on a busy machine, less the window system's own work.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Whether `o` is one of the app's dialogs: a QDialog, or a dialog drawn
// inside the window. By class name, so that this file builds against trees
// that have either kind.
bool isDialog(const QObject* o) { return o->inherits("QDialog") || o->inherits("qm::InWindowDialog"); }

// Whether `o` is a dialog or inside one.
bool inDialog(const QObject* o) {
  for (const QObject* p = o; p; p = p->parent())
    if (isDialog(p)) return true;
  return false;
}

// Closes a dialog of either kind without a result.
bool rejectDialog(QObject* dialog) { return QMetaObject::invokeMethod(dialog, "reject"); }

// Sees the end of every event the application handles.
class BenchApp : public QApplication {
 public:
  using QApplication::QApplication;

  // What happened since begin().
  struct Watch {
    Clock::time_point start;
    Clock::time_point painted;
    Clock::time_point lastEvent;
    double cpuStart = 0, cpuLastEvent = 0;  // the process's CPU time, ms
    bool dialogPainted = false;             // a dialog paint in the current outermost event
    bool sawPaint = false;
    int pagePaints = 0;               // paint events of widgets outside the dialogs
    const QObject* ignore = nullptr;  // the waiting loop's own timer
  };
  Watch watch;

  void begin(const QObject* ignore) {
    watch = Watch{};
    watch.ignore = ignore;
    watch.start = watch.lastEvent = Clock::now();
    watch.cpuStart = watch.cpuLastEvent = cpuMs();
  }

  bool notify(QObject* receiver, QEvent* e) override {
    ++depth_;
    const bool mine = receiver == watch.ignore;
    const bool paint = e->type() == QEvent::Paint;
    const bool dialogPaint = paint && inDialog(receiver);
    if (paint && !dialogPaint) ++watch.pagePaints;
    const bool handled = QApplication::notify(receiver, e);
    --depth_;
    if (dialogPaint) watch.dialogPainted = true;
    if (depth_ == 0 && !mine) {
      const auto now = Clock::now();
      watch.lastEvent = now;
      watch.cpuLastEvent = cpuMs();
      if (watch.dialogPainted && !watch.sawPaint) {
        watch.sawPaint = true;
        watch.painted = now;
      }
      watch.dialogPainted = false;
    }
    return handled;
  }

 private:
  int depth_ = 0;
};

BenchApp* benchApp() {
  if (QCoreApplication::instance()) return dynamic_cast<BenchApp*>(QCoreApplication::instance());
  static int argc = 1;
  static char name[] = "qm_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  auto* a = new BenchApp(argc, argv);
  QApplication::setStyle("Fusion");
  QCoreApplication::setOrganizationName("QuellmarkBench");
  QCoreApplication::setApplicationName("QuellmarkBench");
  // Each run starts from the first build: the last run's autosave would
  // change what a step paints.
  QSettings().clear();
  return a;
}

// Runs the event loop until nothing but its own timer has come for kQuietMs.
// False when that did not happen within kGiveUpMs.
bool waitIdle(BenchApp& a) {
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // As the app's event loop does: outside exec() Qt keeps what was
    // deleted later, and a replaced panel would still paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto now = Clock::now();
    if (msBetween(a.watch.lastEvent, now) >= kQuietMs) return true;
    if (msBetween(a.watch.start, now) >= kGiveUpMs) return false;
  }
}

// The app as it starts, its window at 1920x1080, settled.
struct Shell {
  BenchApp* a = nullptr;
  std::unique_ptr<Application> app;
  QTimer tick;  // wakes the waiting loop

  Shell() {
    a = benchApp();
    if (!a) return;
    setBarAnimationsEnabled(false);
    AppOptions o;
    o.systemLocale = "en_US";
    o.assetDir = QM_ASSET_DIR;
    app = std::make_unique<Application>(o);
    app->start(false);
    app->window().resize(kWidth, kHeight);
    app->window().show();
    tick.setInterval(10);
    tick.start();
    a->begin(&tick);
    while (!app->window().windowHandle() || !app->window().windowHandle()->isExposed())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
  }
  ~Shell() {
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bool settle() {
    a->begin(&tick);
    return waitIdle(*a);
  }
  PageContext& page() { return app->page().context(); }
  PageFrame* frame() { return app->window().findChild<PageFrame*>(); }
  // The dialog showing over the window, else null.
  QWidget* shownDialog() {
    for (QWidget* d : app->window().findChildren<QWidget*>())
      if (isDialog(d) && d->isVisible()) return d;
    return nullptr;
  }
  QString label() const {
    return QStringLiteral("%1 %2x%3").arg(QGuiApplication::platformName()).arg(kWidth).arg(kHeight);
  }
};

// Opens a dialog with `open`, times it to painted and to idle, closes it and
// times that to idle.
void openAndClose(benchmark::State& st, const std::function<void(Shell&)>& open) {
  Shell s;
  if (!s.a) return st.SkipWithError("another QApplication exists: run with --benchmark_filter=BM_Dialog");
  double painted = 0, idle = 0, closed = 0, cpu = 0;
  for (auto _ : st) {
    s.a->begin(&s.tick);
    open(s);
    const bool settled = waitIdle(*s.a);
    const BenchApp::Watch w = s.a->watch;
    QWidget* d = s.shownDialog();
    if (!settled || !w.sawPaint || !d) {
      st.SkipWithError(!d ? "no dialog shows" : !w.sawPaint ? "the dialog never painted" : "the loop never settled");
      break;
    }
    painted += msBetween(w.start, w.painted);
    idle += msBetween(w.start, w.lastEvent);
    cpu += w.cpuLastEvent - w.cpuStart;
    st.SetIterationTime(msBetween(w.start, w.lastEvent) / 1000.0);

    s.a->begin(&s.tick);
    if (!rejectDialog(d)) {
      st.SkipWithError("the dialog has no reject()");
      break;
    }
    const bool closedIdle = waitIdle(*s.a);
    closed += msBetween(s.a->watch.start, s.a->watch.lastEvent);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!closedIdle || s.shownDialog()) {
      st.SkipWithError("the dialog did not close");
      break;
    }
  }
  const auto avg = benchmark::Counter::kAvgIterations;
  st.counters["open_to_painted_ms"] = benchmark::Counter(painted, avg);
  st.counters["open_to_idle_ms"] = benchmark::Counter(idle, avg);
  st.counters["close_to_idle_ms"] = benchmark::Counter(closed, avg);
  st.counters["open_cpu_ms"] = benchmark::Counter(cpu, avg);
  st.SetLabel(s.label().toStdString());
}

void BM_DialogWeaponPicker(benchmark::State& st) {
  openAndClose(st, [](Shell& s) { openWeaponPicker(s.page()); });
}
BENCHMARK(BM_DialogWeaponPicker)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DialogSubStatEditor(benchmark::State& st) {
  openAndClose(st, [](Shell& s) { openSubStatEditor(s.page(), 3); });
}
BENCHMARK(BM_DialogSubStatEditor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The speed dial's "Character Damage Card" action; no rating service is set,
// so the card opens as soon as the loop turns.
void BM_DialogDamageCard(benchmark::State& st) {
  openAndClose(st, [](Shell& s) { s.frame()->actions().openDamageCard(); });
}
BENCHMARK(BM_DialogDamageCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One click on a step arrow of the open sub-stat editor (up, then down, in
// turn) until the page behind has followed and the loop is idle again.
void BM_DialogSubStatEditorStep(benchmark::State& st) {
  Shell s;
  if (!s.a) return st.SkipWithError("another QApplication exists: run with --benchmark_filter=BM_Dialog");
  QPointer<SubStatEditor> editor = openSubStatEditor(s.page(), 3);
  if (!s.settle() || !editor) return st.SkipWithError("the editor did not open");
  // ATK% of the piece, ticked: each step changes every damage line.
  const SubStatEditor::Row& row = editor->row(0);
  if (!row.tick->isChecked()) row.tick->click();
  if (!s.settle() || !row.tick->isChecked()) return st.SkipWithError("the row could not be ticked");
  const int refreshesBefore = s.app->page().refresher().refreshCount();
  double painted = 0, cpu = 0, pagePaints = 0;
  long steps = 0;
  for (auto _ : st) {
    const QString before = row.text->text();
    s.a->begin(&s.tick);
    (++steps % 2 ? row.right : row.left)->click();
    if (!waitIdle(*s.a)) return st.SkipWithError("the loop never settled");
    const BenchApp::Watch w = s.a->watch;
    if (row.text->text() == before) return st.SkipWithError("the step changed nothing");
    if (w.sawPaint) painted += msBetween(w.start, w.painted);
    cpu += w.cpuLastEvent - w.cpuStart;
    pagePaints += w.pagePaints;
    st.SetIterationTime(msBetween(w.start, w.lastEvent) / 1000.0);
  }
  st.counters["step_to_editor_painted_ms"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
  st.counters["page_widget_paints"] = benchmark::Counter(pagePaints, benchmark::Counter::kAvgIterations);
  st.counters["step_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  st.counters["page_refreshes_per_step"] = benchmark::Counter(
      s.app->page().refresher().refreshCount() - refreshesBefore, benchmark::Counter::kAvgIterations);
  st.SetLabel(s.label().toStdString());
  if (editor) rejectDialog(editor);
  s.settle();
}
BENCHMARK(BM_DialogSubStatEditorStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
