#pragma once
// The signals that end a desktop session's programs (SIGTERM at a logout or
// a kill, SIGINT from a terminal's Ctrl+C, SIGHUP when it closes) end the
// event loop the ordinary way, with status 0, so that all the app keeps is
// stored as at a closed window.
//
// Signals that come close together are one request to end, however many
// carry it: a closed terminal sends SIGHUP twice (the shell's to its job,
// then the kernel's as the shell, the session leader, exits), a session
// stop sends SIGTERM and SIGHUP at once, an impatient Ctrl+C comes twice.
// So any of them within a second of the first adds nothing, and the end
// goes on to store what it stores. One that comes later, with the process
// still running, ends it at once by its default action: the end is asked
// for again after it had its time, and a loop that cannot run (a display
// that does not answer, a store that hangs) ends no other way.
#include <chrono>

#include <QObject>

class QSocketNotifier;

namespace qm {

class EndSignals : public QObject {
  Q_OBJECT
 public:
  // Takes those signals for the rest of the process, through the end after
  // the event loop has gone; one the process was started ignoring (nohup, a
  // background job) stays ignored.
  explicit EndSignals(QObject* parent = nullptr);
  // How long after the first signal another one is the same request.
  static constexpr std::chrono::milliseconds kOneRequest{1000};
  ~EndSignals() override;

  // Prints which signal ended the event loop, if one did. Called once all is
  // stored: a console that is full or gone cannot hold up the store.
  void tellEnd() const;

 private:
  void received();

  QSocketNotifier* notifier_ = nullptr;
  int endedBy_ = 0;
};

}  // namespace qm
