#ifndef RED_CHECK_H
#define RED_CHECK_H

// Test-only consistency checker of the topology kernel: walks every model of the ring and
// reports each broken invariant as one line. Kernel tests call it after every edit:
//   EXPECT_EQ(red_check_report(), "");

#include "Red/red_int.h"

#include <string>

/// Invariant groups; red_check_report checks all of them unless told otherwise.
enum : unsigned {
  RED_CHECK_RINGS = RED_VERIFY_RINGS,             ///< every ring closed, owners and kinds
  RED_CHECK_MODEL_RINGS = RED_VERIFY_MODEL_RINGS, ///< faces ... vertices in their model's rings
  RED_CHECK_MATES = RED_VERIFY_MATES,             ///< use mates, opposite orientations
  RED_CHECK_RADIAL = RED_VERIFY_RADIAL,           ///< symmetric radial pairing, closed cycles
  RED_CHECK_VERTEX_USES = RED_VERIFY_VERTEX_USES, ///< back links of vertex uses, runs per edge
  RED_CHECK_LOOP_ENTRY = RED_VERIFY_LOOP_ENTRY,   ///< a loop's llu_ptr on its face's first use
  RED_CHECK_IDS = RED_VERIFY_IDS,                 ///< no negative or stale id reachable
  RED_CHECK_ALL = RED_VERIFY_ALL
};

/// One line per violation of any invariant ("" when the kernel is consistent); at most 50.
std::string red_check_report(void);
/// The same for the invariant groups in checks only.
std::string red_check_report_only(unsigned checks);

#endif
