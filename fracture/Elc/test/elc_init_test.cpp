/*
 * Checks the element class table that elc_Init fills, one record of twelve function addresses for
 * each type code. One test runs in a child process and compares the table slot by slot with
 * kExpected before the first call, after it and after a repeated call. The other two call elc_Init
 * themselves, so they do not depend on test order, and then compare what the classes return with
 * the type tables and with an empty data block.
 */
#include "Elc/elc_defs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The class each type code must dispatch to; null where the type has no class.
const ElementClass *const kExpected[20] = {
    nullptr,  &elc_L2, &elc_T3, &elc_Q4,  &elc_T6, &elc_Q8, nullptr,  nullptr, &elc_QT5, &elc_B8,
    &elc_B20, nullptr, &elc_W6, &elc_W15, nullptr, &elc_P5, &elc_P13, nullptr, &elc_T4,  &elc_T10,
};

// The twelve slots as untyped addresses, in slot order, for comparing whole records.
void
slots(const ElementClass &c, const void *out[12])
{
  const void *s[12] = {
      reinterpret_cast<const void *>(c.num_nodes),
      reinterpret_cast<const void *>(c.num_corners),
      reinterpret_cast<const void *>(c.num_faces),
      reinterpret_cast<const void *>(c.face_map),
      reinterpret_cast<const void *>(c.shape_func),
      reinterpret_cast<const void *>(c.shape_func_deriv),
      reinterpret_cast<const void *>(c.shape_func_2nd_deriv),
      reinterpret_cast<const void *>(c.gauss_vals),
      reinterpret_cast<const void *>(c.point_in_element),
      reinterpret_cast<const void *>(c.nat_coord_inside),
      reinterpret_cast<const void *>(c.nat_coord_at_node),
      reinterpret_cast<const void *>(c.get_data),
  };
  // The size must come from s, the real array: out is a pointer parameter, so its sizeof would
  // cover one address only.
  std::memcpy(out, s, sizeof s);
}

// 1 when the table holds exactly the expected classes in all twelve slots.
bool
table_as_expected()
{
  for (int code = 0; code < 20; code++) {
    const void *got[12];
    slots(elem_class[code], got);
    // An expected class must itself have no null slot, so a function missing on both sides counts
    // as a failure, not as a match. A code without a class, such as 0 or 6, must have twelve
    // nulls.
    if (kExpected[code]) {
      const void *want[12];
      slots(*kExpected[code], want);
      for (int k = 0; k < 12; k++)
        if (!want[k] || got[k] != want[k])
          return false;
    } else {
      for (int k = 0; k < 12; k++)
        if (got[k])
          return false;
    }
  }
  return true;
}

bool
table_all_null()
{
  for (int code = 0; code < 20; code++) {
    const void *got[12];
    slots(elem_class[code], got);
    for (int k = 0; k < 12; k++)
      if (got[k])
        return false;
  }
  return true;
}

TEST(ElcInit, FillsExactlyTheEvaluableTypesFromAnEmptyTable)
{
  // A fresh process: the table must start empty, whatever the other tests did.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the test binary again for the child instead of continuing from
  // this process, where another test may already have filled the table. The second elc_Init must
  // leave the same addresses in place.
  EXPECT_EXIT(
      {
        bool ok = table_all_null();
        elc_Init();
        ok = ok && table_as_expected();
        elc_Init();
        ok = ok && table_as_expected();
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ElcInit, CountsAgreeWithTheTypeTables)
{
  elc_Init();
  for (int code = 0; code < 20; code++) {
    SCOPED_TRACE(etype_table[code].type);
    EXPECT_EQ(etype_table[code].type_code, code);
    EXPECT_EQ(etype_nnodes[code][0], code);
    // The names, codes and node counts are checked for all twenty codes, but a code without a
    // class has null slots that must not be called.
    if (!elem_class[code].num_nodes)
      continue;
    EXPECT_EQ(elem_class[code].num_nodes(), etype_nnodes[code][1]);
    EXPECT_LE(elem_class[code].num_corners(), elem_class[code].num_nodes());
  }
  // Codes are stored in files: their values and names never move.
  EXPECT_STREQ(etype_table[B27].type, "B27");
  EXPECT_EQ(etype_nnodes[B27][1], 27);
  EXPECT_STREQ(etype_table[P14].type, "P14");
  EXPECT_EQ(etype_nnodes[P14][1], 14);
  EXPECT_EQ(static_cast<int>(T10), 19);
}

TEST(ElcInit, GetDataDeliversNothing)
{
  elc_Init();
  for (int code = 0; code < 20; code++) {
    if (!elem_class[code].get_data)
      continue;
    SCOPED_TRACE(etype_table[code].type);
    ElcDataBlock data = {};
    ElcFlag flag = 129;
    // The call reports success with a null first argument, while the block stays as empty as it
    // was initialised.
    EXPECT_EQ(elem_class[code].get_data(nullptr, &flag, &data), 1);
    EXPECT_EQ(data.num_vals, 0);
    EXPECT_EQ(data.elem_type, NO_ELEMENT);
    EXPECT_EQ(data.mat_num, 0);
    EXPECT_EQ(data.gblnum, nullptr);
    EXPECT_EQ(data.coord, nullptr);
    EXPECT_EQ(data.disp, nullptr);
    EXPECT_EQ(data.vu, nullptr);
    EXPECT_EQ(data.os, nullptr);
  }
}

} // namespace
