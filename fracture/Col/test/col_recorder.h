#ifndef COL_TEST_COL_RECORDER_H
#define COL_TEST_COL_RECORDER_H

// Recording collectors for the interpreter tests: every operation appends a line to one log,
// picks and deliveries are driven by the test, and each result is a heap record the collector's
// destroy operation frees.

#include <map>
#include <string>
#include <vector>

#include "Col/col_interp.h"
#include "Uik/uik_global.h"

namespace rec {

/// What the operations did, in order.
extern std::vector<std::string> log;

/// The result record a recording collector delivers.
struct Result {
  std::string name; ///< the collector's print name
  int picks;        ///< picks it had when it delivered
};

/// A prototype whose every operation records; name is its print name and prompt, its help text
/// is name + " help".
ColObj full(const char *name, ColType type = Collectable);

/// Per print name: the collector_status the set-up leaves (1 waits, 0 finished, -1 gave up) and
/// the prototype of a sub-collector the set-up starts (a composite).
extern std::map<std::string, int> setup_status;
extern std::map<std::string, const ColObj *> child_of;

/// One pick for a waiting instance.
void pick(Collector instance);
/// Makes the instance deliver (as its col_contin does).
void deliver(Collector instance);
/// The waiting instance of a composite's private record: its sub-collector, or null.
Collector child(Collector instance);

/// Message hook that records "msg <code> <text>".
void message(MsgCode code, const char *text);

/// Clears the log and the tables, installs the recording message hook.
void reset();

} // namespace rec

#endif
