#ifndef ZR_RECORDING_WINDOW_H
#define ZR_RECORDING_WINDOW_H

// A model window for tests that keeps every message it gets, with its arguments, in one
// journal shared with the fake items, so that the order of drawing can be checked.

#include "Odcp/odc_object.h"

#include <string>
#include <vector>

struct Recorded {
  OdcObject from; ///< the receiver
  std::string selector;
  std::vector<float> val; ///< the values behind pointer arguments, or the int arguments
};

/// The journal; tests clear it.
std::vector<Recorded> &journal();
/// A new recording window; "openSeg" (-1) answers 7, 8, ... for new segments.
OdcObject new_recording_window();
/// The selectors of the journal in order, joined by blanks.
std::string journal_selectors();

ODC_DECLARE_CLASS(RecordingWindow);

#endif
