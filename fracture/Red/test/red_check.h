#ifndef RED_CHECK_H
#define RED_CHECK_H

// Test-only consistency checker of the topology kernel: walks every model of the ring and
// reports each broken invariant as one line. Kernel tests call it after every edit:
//   EXPECT_EQ(red_check_report(), "");

#include "Red/red_defs.h"

#include <string>

/// Invariant groups; red_check_report checks all of them unless told otherwise.
enum : unsigned {
  RED_CHECK_RINGS = 0x01,       ///< every ring closed (x.next.last == x), owners and kinds
  RED_CHECK_MODEL_RINGS = 0x02, ///< faces, loops, edges, vertices in their model's rings
  RED_CHECK_MATES = 0x04,       ///< face, loop and edge use mates, opposite orientations
  RED_CHECK_RADIAL = 0x08,      ///< symmetric radial pairing, closed mate-radial cycles
  RED_CHECK_VERTEX_USES = 0x10, ///< back links of vertex uses, runs per edge in use rings
  RED_CHECK_LOOP_ENTRY = 0x20,  ///< a loop's llu_ptr lies on its face's first face use
  RED_CHECK_IDS = 0x40,         ///< no negative or stale id on a reachable descriptor
  RED_CHECK_ALL = 0x7f
};

/// One line per violation of any invariant ("" when the kernel is consistent); at most 50.
std::string red_check_report(void);
/// The same for the invariant groups in checks only.
std::string red_check_report_only(unsigned checks);

#endif
