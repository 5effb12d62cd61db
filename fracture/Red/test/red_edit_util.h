#ifndef RED_EDIT_UTIL_H
#define RED_EDIT_UTIL_H

// Helpers of the editing-operator tests: a freshly reset program before each test, the kernel
// checker after each step, and the two oracles of an edit: the ASCII topology section and the
// number of descriptors in use of each kind.

#include "Red/red_defs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

/// The topology section as red_mem_write writes it in ASCII (attribute blocks marked first).
std::string red_topology_text(void);
/// The lines in which two sections differ, as "-old" / "+new" pairs (empty when equal).
std::string red_text_diff(const std::string &a, const std::string &b);
/// Descriptors in use, per kind.
std::array<int, RED_NUM_KINDS> red_kind_counts(void);

/// The kernel checker and the checker of the links between the levels after a step.
void red_edit_hier_check(const char *step);

class RedEdit : public testing::Test {
public:
  /// The kernel checker after a step; fails the test with the broken invariants.
  static void check(const char *step);
  /// A fresh program state with every descriptor pool holding its first packet.
  static void reset(void);

protected:
  void SetUp() override;
  void TearDown() override;
};

#endif
