#pragma once
// The signals that end a desktop session's programs (SIGTERM at a logout or
// a kill, SIGINT from a terminal's Ctrl+C, SIGHUP when it closes) end the
// event loop the ordinary way, with status 0, so that all the app keeps is
// stored as at a closed window. A second one, while that end is under way,
// ends the process at once by its default action: the user asked twice, and
// a loop that cannot run (a display that does not answer) ends no other way.
#include <QObject>

class QSocketNotifier;

namespace qm {

class EndSignals : public QObject {
  Q_OBJECT
 public:
  // Takes those signals for the life of the object; one the process was
  // started ignoring (nohup, a background job) stays ignored.
  explicit EndSignals(QObject* parent = nullptr);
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
