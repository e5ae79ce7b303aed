#pragma once
// The application as widget tests start it: English, the source tree's
// assets, and no autosave while a test runs.
#include "app/application.h"

namespace qmtest {

inline qm::AppOptions testAppOptions() {
  qm::AppOptions o;
  o.systemLocale = "en_US";
  o.assetDir = QM_SOURCE_DIR "/assets";
  o.timings = {600000, 600000};
  return o;
}

}  // namespace qmtest
