/*
 * Exercises flex sets, which are lists of node-element pairs, each resolved to the number of that
 * node's use in that element. Sets come either from cd_flex_cracks, which pairs coincident crack
 * nodes, or from fs_new_flex_set followed by additions, and are read back through cursor loops,
 * factors, masters and ids. The sets are shared state that finishing the model empties, so the
 * tests build and finish a mesh before they create any.
 */
#include "model/fs_flex.h"

#include "mesh_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Equality covers all four fields, so comparing vectors of members also pins the order in which
// the loop delivers them.
struct Member {
  int use, node, element, position;
  bool operator==(const Member &o) const
  {
    return use == o.use && node == o.node && element == o.element && position == o.position;
  }
};

std::vector<Member>
members(int set)
{
  std::vector<Member> v;
  int cursor;
  fs_init_flex_member_loop(&cursor, set);
  Member m;
  while (fs_next_flex_member_data(&cursor, &m.use, &m.node, &m.element, &m.position))
    v.push_back(m);
  return v;
}

// Looks the use number up in the finished model, so the expected values do not depend on how uses
// are numbered.
int
use_of(int node, int element)
{
  int use;
  cd_find_use(node, element, &use);
  return use;
}

TEST(FsFlex, CrackSetsPairCoincidentFaceAndEdgeNodes)
{
  crack_fixture();
  finish();
  cd_flex_cracks(1);
  // Pairs (5, 1), (6, 2) and (14, 13); front, tip and branch nodes give no set.
  int cursor, set, count = 0;
  fs_init_flex_set_loop(&cursor);
  while (fs_next_flex_set(&cursor, &set))
    count++;
  ASSERT_EQ(count, 3);
  // Names are held at 20 characters and filled up with blanks; the next test shows a 27-character
  // name cut to the same width.
  EXPECT_STREQ(fs_get_flex_name(1), "crack               ");
  EXPECT_EQ(fs_get_flex_set_dim(1), 1);
  EXPECT_EQ(members(1), (std::vector<Member>{{use_of(5, 2), 5, 2, 1}, {use_of(1, 1), 1, 1, 1}}));
  // Node 2 is also used by the non-crack element 3, which is no member.
  EXPECT_EQ(members(2), (std::vector<Member>{{use_of(6, 2), 6, 2, 2}, {use_of(2, 1), 2, 1, 2}}));
  EXPECT_EQ(members(3),
            (std::vector<Member>{{use_of(14, 6), 14, 6, 3}, {use_of(13, 5), 13, 5, 3}}));
  int flag = 0;
  fs_flex_exist(&flag);
  EXPECT_EQ(flag, 1);

  // Finishing the model again empties the sets.
  finish();
  EXPECT_EQ(fs_valid_flex_set(1), 0);
  fs_flex_exist(&flag);
  EXPECT_EQ(flag, 0);
  // Argument 2 gives sets of dimension 3 where 1 gave dimension 1. That set 3 exists again shows
  // the numbering starts over once the sets are emptied.
  cd_flex_cracks(2);
  EXPECT_EQ(fs_get_flex_set_dim(3), 3);
}

TEST(FsFlex, MembersAreCheckedBeforeTheyAreAdded)
{
  crack_fixture();
  finish();
  int a = 0, b = 0;
  fs_new_flex_set(&a, 1, "a_rather_long_flex_set_name", 27);
  EXPECT_STREQ(fs_get_flex_name(a), "a_rather_long_flex_s");
  // This member has to go in before b is created, because only the last set accepts additions.
  fs_add_to_load_flex_set(a, 1, 1, 2.5);
  fs_new_flex_set(&b, 2, "noname", 6);
  EXPECT_STREQ(fs_get_flex_name(b), "noname              ");

  // The rows depend on their order: the fourth adds node 3 of element 2, and the fifth repeats it
  // to meet the duplicate check. The third counts two errors because the failed use lookup and the
  // refused addition each report one.
  const struct {
    int set, node, element;
    int errors;
    const char *text;
  } cases[] = {
      {a, 2, 1, 1, " ERROR:  Can only add to the last flex set 2\n"},
      {3, 2, 1, 1, " ERROR:  Too many flex sets 2\n"},
      {b, 7, 1, 2,
       " ERROR:  Node use not found for given node and element \n"
       "           node     7\n"
       "           element  1\n"
       " ERROR:  flex set (Node,element) pair invalid \n"
       "          Node 7\n"
       "          Element 1\n"},
      {b, 3, 2, 0, ""},
      {b, 3, 2, 1,
       " ERROR:  Flex set already contains node-element pair\n"
       "        noname              \n"
       "            Node 3\n"
       "            element 2\n"},
  };
  for (const auto &c : cases) {
    int before = error_count();
    std::string text = captured([&] { fs_add_to_flex_set(c.set, c.node, c.element); });
    EXPECT_EQ(text, c.text) << c.node;
    EXPECT_EQ(error_count() - before, c.errors) << c.node;
  }
  EXPECT_EQ(members(a).size(), 1u);
  EXPECT_EQ(members(b).size(), 1u);
  double factor = 0.0;
  ASSERT_EQ(fs_member_factor(a, use_of(1, 1), &factor), 1);
  EXPECT_EQ(factor, 2.5);
  ASSERT_EQ(fs_member_factor(b, use_of(3, 2), &factor), 1);
  // A member added without a factor gets -1.
  EXPECT_EQ(factor, -1.0);
  EXPECT_EQ(fs_occurrence_count(b, use_of(3, 2)), 1);

  // Starts at -1 so that the 0 checked afterwards must have been written by the failed call.
  int bad = -1;
  std::string text = captured([&] { fs_new_flex_set(&bad, 3, "x", 1); });
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(text,
            " ERROR:  Incorrect flex set type.\n ERROR:  Cannot create requested flex set.\n");
  int eqns[3], dofs[3];
  text = captured([&] { EXPECT_EQ(fs_get_flex_ids(9, eqns, dofs), 0); });
  EXPECT_EQ(text, " ERROR:  Flex dof/eqn requested for invalid flex set\n");
}

TEST(FsFlex, UsesOfOneNodeShareTheirMaster)
{
  crack_fixture();
  finish();
  int s = 0;
  fs_new_flex_set(&s, 1, "front", 5);
  fs_add_to_flex_set(s, 3, 1);
  fs_add_to_flex_set(s, 3, 2);
  fs_add_to_flex_set(s, 4, 2);
  // Called after the additions, so that the members are there to work from. Both uses of node 3
  // get the one in element 1 as master; node 4 in element 1 was not added, so its master is 0.
  fs_master_flex_use();
  EXPECT_EQ(get_master_flex_use(use_of(3, 1)), use_of(3, 1));
  EXPECT_EQ(get_master_flex_use(use_of(3, 2)), use_of(3, 1));
  EXPECT_EQ(get_master_flex_use(use_of(4, 2)), use_of(4, 2));
  EXPECT_EQ(get_master_flex_use(use_of(4, 1)), 0);
  EXPECT_EQ(is_flex_use(use_of(3, 2)), 1);
  EXPECT_EQ(is_flex_use(use_of(1, 1)), 0);
}

// The factors are kept per member, so uses numbered far beyond the member slots keep theirs.
TEST(FsFlex, MemberFactorsOfHighUseNumbersAreKept)
{
  const int nx = 40, ny = 30; // 1200 quadrilaterals, 4800 uses
  captured([&] {
    cd_clear_domain(1);
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i <= nx; i++)
        add_node(1 + i + (nx + 1) * j, i, j, 0);
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++) {
        int n0 = 1 + i + (nx + 1) * j;
        // The corners go round the cell: the first element gets nodes 1, 2, 43, 42.
        add_element(1 + i + nx * j, {n0, n0 + 1, n0 + nx + 2, n0 + nx + 1});
      }
  });
  finish();
  const int last = nx * ny;
  const int corner = (nx + 1) * (ny + 1);
  int s = 0;
  fs_new_flex_set(&s, 1, "far", 3);
  fs_add_to_load_flex_set(s, corner, last, 0.75);
  fs_add_to_load_flex_set(s, 1, 1, -3.0);
  int high = use_of(corner, last);
  // Guards the premise: if the slot limit were raised past this use number, the checks below would
  // no longer cover a high use, so the test stops here instead.
  ASSERT_GT(high, FS_MAX_SLOTS);
  double factor = 0.0;
  ASSERT_EQ(fs_member_factor(s, high, &factor), 1);
  EXPECT_EQ(factor, 0.75);
  ASSERT_EQ(fs_member_factor(s, use_of(1, 1), &factor), 1);
  EXPECT_EQ(factor, -3.0);
  EXPECT_EQ(fs_member_factor(s, use_of(2, 1), &factor), 0);
  fs_master_flex_use();
  EXPECT_EQ(get_master_flex_use(high), high);
}

TEST(FsFlex, SummaryListsSetsAndMembers)
{
  crack_fixture();
  finish();
  int s = 0;
  fs_new_flex_set(&s, 2, "pair", 4);
  fs_add_to_flex_set(s, 3, 1);
  const int eqns[3] = {7, 8, 9}, dofs[3] = {4, 5, 6};
  ASSERT_EQ(fs_set_flex_ids(s, eqns, dofs), 1);
  int e[3], d[3];
  ASSERT_EQ(fs_get_flex_ids(s, e, d), 3);
  EXPECT_EQ(e[2], 9);
  EXPECT_EQ(d[0], 4);
  std::string text = captured([] { fs_show(); });
  // A backward search from position 0 can match only at the very start, so this checks that the
  // heading is printed first.
  EXPECT_EQ(text.rfind("             FLEX SET SUMMARY               \n", 0), 0u);
  EXPECT_NE(text.find("pair                "), std::string::npos);
  EXPECT_NE(text.find(" 7 8 9"), std::string::npos);
  EXPECT_NE(text.find("node 3 element 1"), std::string::npos);
  // Load cases of the amplitudes: 2 upwards, in set and axis order.
  int one = 0;
  fs_new_flex_set(&one, 1, "one", 3);
  // The three axes of s take cases 2, 3 and 4, so the one-dimensional set after it gets 5. An axis
  // beyond the set's dimension, or a set beyond the last, gives 0.
  EXPECT_EQ(cd_flex_case(s, 1), 2);
  EXPECT_EQ(cd_flex_case(s, 3), 4);
  EXPECT_EQ(cd_flex_case(one, 1), 5);
  EXPECT_EQ(cd_flex_case(one, 2), 0);
  EXPECT_EQ(cd_flex_case(one + 1, 1), 0);
  for (int code = 0; code <= 9; code++)
    EXPECT_EQ(fixed_traction_code(code), code == 4 || code == 5) << code;
}

} // namespace
