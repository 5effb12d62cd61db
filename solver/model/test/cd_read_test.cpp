/*
 * Feeds short command files to the reader and checks what it stores, prints and counts. Each deck
 * goes through a scratch stream while the output is captured, and the tests then look at the
 * model, the region table and the flex sets. Model, regions and error count are shared by the
 * whole process: the fixture resets the first two before a test, but the error count keeps
 * running, so tests compare it with a value taken beforehand. Table-driven tests also clear the
 * domain before each case.
 */
#include "model/cd_read.h"

#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/fs_flex.h"
#include "tul_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads deck as a command file from a scratch stream and returns what was printed.
std::string
read_deck(const std::string &deck)
{
  // The file is written and read through one handle, so it must be rewound first; otherwise
  // reading would start at its end and find nothing. It has no name to clean up and goes away when
  // closed.
  FILE *f = tmpfile();
  fputs(deck.c_str(), f);
  rewind(f);
  // The reader is expected to return 1 even for decks full of defective records. Those show only
  // in the text and the error count; the return value 0 is kept for a stream that fails, so that
  // test calls the reader itself.
  std::string text = captured([&] { EXPECT_EQ(read_tul_file(f), 1); });
  fclose(f);
  return text;
}

// Properties are initialised separately from clearing the domain. The error count is not reset
// here, so a test that needs it must take its own starting value.
class CdRead : public testing::Test {
protected:
  void SetUp() override
  {
    cd_init_properties();
    captured([] { cd_clear_domain(0); });
  }
};

TEST_F(CdRead, EveryRecordKindReachesTheModel)
{
  // The two padded keywords probe the length at which long lines are cut. After 254 characters the
  // keyword is read as a line of its own and node 5 is defined; after 253 it is not recognised, so
  // node 6 must not appear. The deck also ends without a newline and without a 0 line for its last
  // member list, and neither may count as an error.
  const std::string deck = "# comment line\n"
                           "$ another comment, then a blank line\n"
                           "\n"
                           "cd_clear_domain\n"
                           " 3\n"
                           "cd_orthotropic_properties\n"
                           " 1 2.0 3.0 4.0\n"
                           " 5.0 6.0\n"
                           "cd_define_omega\n"
                           " 0.0 0.0 1.5\n"
                           "cd_region_rho\n"
                           " 1 7.5\n"
                           "cd_region_properties\n"
                           " 1 2.5 0.25\n"
                           "cd_define_properties    trailing words are ignored\n"
                           " 2\t2.5e0 25e-2 extra words\n"
                           "cd_define_gravity\n"
                           " -9.81\n"
                           "cd_region_alpha\n"
                           " 2 1.0e-5\n"
                           "cd_define_node\n"
                           " 1 0.0 0.0 0.0\n"
                           "cd_define_node\n"
                           " 2 1.0 0.0 0.0\n"
                           "cd_define_node\n"
                           " 3 0.0 1.0 0.0\n"
                           "cd_define_node\n"
                           " 4 1.0 1.0 0.0\n" +
                           std::string(254, 'x') + "cd_define_node\n" + " 5 2.0 2.0 -4.0\n" +
                           std::string(253, 'y') + "cd_define_node\n" +
                           " 6 9.0 9.0 9.0\n"
                           "cd_define_element\n"
                           " 7 3 1 2 3 0 0 0 0 0\n"
                           "cd_element_regions\n"
                           " 99 1 0\n"
                           "cd_cf_edge\n"
                           " 1 2\n"
                           "cd_define_element\n"
                           " 8 4 1 2 4 3\n"
                           "cd_simple_bc\n"
                           " 7 1 3 3 0.25\n"
                           "cd_element_regions\n"
                           " 7 2 0\n"
                           "cd_xyz_bc\n"
                           " 7 2 0 4 4 5 0.5 1.5 -2.5\n"
                           "cd_fix_phi\n"
                           " 20.0\n"
                           "cd_change_mem_size\n"
                           " 32\n"
                           "cd_finish_domain\n"
                           "cd_flex_cracks\n"
                           "cd_flex_crack_components\n"
                           "cd_named_flex_set\n"
                           "   front_set   extra\n"
                           " 1 7\n"
                           " 2 7\n"
                           " 0 0\n"
                           "cd_flex_set\n"
                           " 3 8\n"
                           " 5 0\n"
                           "cd_load_flex_set\n"
                           " loads\n"
                           " 4 8 2.5\n"
                           " 0 8 0.0\n"
                           "cd_named_component_flex_set\n"
                           " comp\n"
                           " 1 8\n"
                           " 2 8";
  int before = error_count();
  std::string text = read_deck(deck);
  EXPECT_EQ(error_count(), before);

  const CdModel *m = cd_model();
  EXPECT_EQ(m->domain, 3);
  EXPECT_EQ(m->node_count, 5);
  EXPECT_EQ(m->xyz[5][2], -4.0);
  // The largest coordinate is a magnitude: it comes from z = -4.0 of node 5. A 9.0 here would mean
  // that the record of node 6 had been accepted.
  EXPECT_EQ(m->largest_coord, 4.0);
  // This is the highest element number, not how many were defined: only 7 and 8 exist.
  EXPECT_EQ(m->element_count, 8);
  EXPECT_EQ(m->type_code[7], 30);
  EXPECT_EQ(m->nodes[7][2], 3);
  EXPECT_EQ(m->nodes[7][3], 0);
  EXPECT_EQ(m->node_counts[8], 4);
  EXPECT_EQ(m->nodes[8][3], 3);
  // Region and condition records belong to the element defined last, whatever they name.
  EXPECT_EQ(m->regions[7][0], 1);
  EXPECT_EQ(m->regions[8][0], 2);
  EXPECT_EQ(m->regions[8][1], 0);
  // Positions and components count from 1 in the deck and from 0 in the arrays. The data line "7 1
  // 3 3 0.25" thus lands at [0][2] with code 3 and value 0.25, in element 8 although it names 7.
  EXPECT_EQ(m->bc_code[8][0][2], 3);
  EXPECT_EQ(m->bc_value[8][0][2], 0.25);
  // The element named in the record must stay untouched.
  EXPECT_EQ(m->bc_code[7][0][2], 0);
  // cd_xyz_bc names its own element.
  EXPECT_EQ(m->bc_code[7][1][0], 4);
  EXPECT_EQ(m->bc_code[7][1][2], 5);
  EXPECT_EQ(m->bc_value[7][1][1], 1.5);
  // One cd_fix_phi record reaches the last position of both elements, the four-node and the
  // three-node one.
  EXPECT_EQ(m->phi[8][3], 20.0);
  EXPECT_EQ(m->phi[7][2], 20.0);
  EXPECT_EQ(m->mem_size_record, 32);
  // One use for each node position of each element: 3 for element 7 and 4 for element 8.
  EXPECT_EQ(m->total_uses, 7);

  const CdRegion *r1 = cd_region(1), *r2 = cd_region(2);
  EXPECT_EQ(r1->defined, 1);
  EXPECT_EQ(r1->rho, 7.5);
  EXPECT_EQ(r2->defined, 1);
  // Region 2 was given with a tab, exponents and trailing words, and must still come out exactly
  // equal to the plain "2.5 0.25" of region 1.
  EXPECT_EQ(r2->E, r1->E);
  EXPECT_EQ(r2->nu, r1->nu);
  EXPECT_EQ(r2->alpha, 1.0e-5);
  EXPECT_EQ(cd_domain()->g, -9.81);
  EXPECT_EQ(cd_domain()->omega[2], 1.5);
  EXPECT_EQ(cd_domain()->region, 2);

  // The number printed is the running total of the process, so it is compared with the count taken
  // before the read, not with 0.
  EXPECT_NE(text.find("8 elements, 5 nodes\ncd_finish_domain returns errors = " +
                      std::to_string(before) + "\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n\n         MESH SUMMARY    \n"), std::string::npos);

  // Sets are expected in deck order, with names stripped of leading blanks and further words, then
  // padded to 20 characters. A set without a name line is called "noname". A zero in either number
  // ends a list: "5 0" closes the second set and "0 8 0.0" the third, and neither is a member.
  const struct {
    const char *name;
    int dim;
    int members;
  } sets[] = {{"front_set           ", 1, 2},
              {"noname              ", 1, 1},
              {"loads               ", 1, 1},
              {"comp                ", 3, 2}};
  int cursor, set, n = 0;
  fs_init_flex_set_loop(&cursor);
  while (fs_next_flex_set(&cursor, &set)) {
    // Stops the test before a fifth set could index past the end of the table.
    ASSERT_LT(n, 4);
    EXPECT_STREQ(fs_get_flex_name(set), sets[n].name);
    EXPECT_EQ(fs_get_flex_set_dim(set), sets[n].dim);
    int mc, use, count = 0;
    fs_init_flex_member_loop(&mc, set);
    while (fs_next_flex_member(&mc, &use))
      count++;
    EXPECT_EQ(count, sets[n].members) << sets[n].name;
    n++;
  }
  EXPECT_EQ(n, 4);
  int use;
  // Members are held as use numbers, so node 4 of element 8 must be turned into its use before its
  // factor can be asked for. Set 3 is "loads", the third in the deck.
  cd_find_use(4, 8, &use);
  double factor = 0.0;
  EXPECT_EQ(fs_member_factor(3, use, &factor), 1);
  EXPECT_EQ(factor, 2.5);
}

// Comments and blank lines read silently; lines that are no record are reported, with a count,
// and skipped. An indented keyword is the keyword of no record: it and its data line go, and
// since its record is lost the indented keyword is a counted error.
TEST_F(CdRead, OnlyCommentsReadSilently)
{
  int before = error_count();
  EXPECT_EQ(read_deck("# nothing here\n$ nor here\n\n"), "");
  EXPECT_EQ(error_count(), before);
  // Three lines are skipped but just one error is counted, for the indented keyword. Its data line
  // and the bare "cd_" are only reported, so a lost record is not counted twice.
  EXPECT_EQ(read_deck("# nothing here\n\n   cd_define_node (indented)\n 1 2 3 "
                      "4\ncd_\n"),
            "line 3: not a record, skipped\n ERROR: a keyword indented by blanks on line 3\n"
            "line 4: not a record, skipped\nline 5: not a record, skipped\n"
            "3 lines of the command file are not records and were skipped\n");
  EXPECT_EQ(error_count(), before + 1);
  EXPECT_EQ(cd_model()->node_count, 0);
  EXPECT_EQ(cd_model()->element_count, 0);
}

TEST_F(CdRead, DefectiveRecordsAreReportedAndIgnored)
{
  // The line number in a message is that of the last line read: the data line if there is one,
  // else the keyword line. An element with 9 nodes draws the range message alone, although only 3
  // numbers follow. The cd_simple_bc case complains of element 0, not 1, since no element has been
  // defined yet. The cd_linear_phi_field case is a valid record, showing that commas separate
  // values with or without blanks.
  const struct {
    const char *deck;
    int errors;
    const char *text;
  } cases[] = {
      {"cd_define_node\n 1 2.0\n", 1,
       " ERROR: cd_define_node record, line 2: too few values in the data line: 4 values "
       "needed, 2 found\n"},
      {"cd_define_node\n 1 2.0 abc 3\n", 1,
       " ERROR: cd_define_node record, line 2: not a number: abc\n"},
      {"cd_define_node\n 1.5 2.0 3 3\n", 1,
       " ERROR: cd_define_node record, line 2: not an integer: 1.5\n"},
      {"\ncd_define_node", 1,
       " ERROR: cd_define_node record, line 2: data line missing at the end of the file\n"},
      {"cd_define_element\n 1 4 1 2 3\n", 1,
       " ERROR: cd_define_element record, line 2: too few node numbers in the data line: 4 "
       "node numbers needed, 3 found\n"},
      {"cd_define_element\n 1 9 1 2 3\n", 1,
       " ***** ERROR:      number of nodes =     9 in    cd_define_element\n"
       "              Valid number of nodes range is     1 to     8\n"},
      {"cd_linear_phi_field\n 10.0, 2.0,1.0 , 0.0, 0.0\n", 0,
       " ************************************ \n   All nodal potentials set to linear variation \n"
       "      phi(x,y,z) =       10.000 +        2.000*x +       0.000*y +       0.000*z\n"},
      {"cd_simple_bc\n 1 1 1 3 0.0\n", 1,
       " ***** ERROR:              element =     0 in         cd_simple_bc\n"
       "              Valid element range is     1 to     0\n"},
      {"cd_named_flex_set\n", 1,
       " ERROR: cd_named_flex_set record, line 1: name line missing at the end of the file\n"},
  };
  for (const auto &c : cases) {
    captured([] { cd_clear_domain(0); });
    int before = error_count();
    EXPECT_EQ(read_deck(c.deck), c.text) << c.deck;
    EXPECT_EQ(error_count() - before, c.errors) << c.deck;
    // A rejected record must leave nothing behind, not even a raised node or element count.
    EXPECT_EQ(cd_model()->node_count, 0) << c.deck;
    EXPECT_EQ(cd_model()->element_count, 0) << c.deck;
  }
}

// Lines that are no record are reported; those that are a damaged record (a keyword in capitals
// or misspelt, a data line whose keyword line is lost) are also counted, since the record they
// belonged to is gone. A record this reader does not know keeps its data lines uncounted.
TEST_F(CdRead, SkippedLinesAreReportedAndDamagedRecordsCounted)
{
  // A data line after a damaged keyword is skipped without a second error, while one after a
  // complete record counts, as in the third case, where node 1 is still stored. In the last case
  // the unknown keyword covers both of its data lines, and reading resumes at the next known
  // keyword.
  const struct {
    const char *deck;
    int errors;
    int nodes;
    const char *text;
  } cases[] = {
      {"CD_DEFINE_NODE\n 1 0 0 0\n", 1, 0,
       "line 1: not a record, skipped\n"
       " ERROR: a keyword in the wrong case or misspelt on line 1\n"
       "line 2: not a record, skipped\n"
       "2 lines of the command file are not records and were skipped\n"},
      {"cd_define_nod\n 1 0 0 0\n", 1, 0,
       "line 1: not a record, skipped\n"
       " ERROR: a keyword in the wrong case or misspelt on line 1\n"
       "line 2: not a record, skipped\n"
       "2 lines of the command file are not records and were skipped\n"},
      {"cd_define_node\n 1 0 0 0\n 2 1 0 0\n", 1, 1,
       "line 3: not a record, skipped\n"
       " ERROR: a data line outside any record on line 3\n"
       "1 lines of the command file are not records and were skipped\n"},
      {"cd_orthotropic_properties\n 1 2.0 3.0\n 4.0\ncd_define_node\n 1 0 0 0\n", 0, 1,
       "line 1: not a record, skipped\nline 2: not a record, skipped\n"
       "line 3: not a record, skipped\n"
       "3 lines of the command file are not records and were skipped\n"},
  };
  for (const auto &c : cases) {
    captured([] { cd_clear_domain(0); });
    int before = error_count();
    EXPECT_EQ(read_deck(c.deck), c.text) << c.deck;
    EXPECT_EQ(error_count() - before, c.errors) << c.deck;
    EXPECT_EQ(cd_model()->node_count, c.nodes) << c.deck;
    // None of these decks has a finish record, so reading to the end of the file alone must not
    // mark the deck as finished.
    EXPECT_EQ(cd_deck_finished(), 0) << c.deck;
  }
}

// The finish record is noted, and nodes that no element uses are counted as it runs.
TEST_F(CdRead, FinishNotesTheRecordAndCountsNodesOfNoElement)
{
  // The count printed is the run's: earlier tests in the process may have added to it.
  const int before = error_count();
  // Node 4 belongs to no element. That is only a remark: the error total printed stays at its
  // earlier value.
  const std::string text =
      read_deck("cd_define_node\n 1 0 0 0\ncd_define_node\n 2 1 0 0\ncd_define_node\n"
                " 3 0 1 0\ncd_define_node\n 4 5 5 5\ncd_define_element\n 1 3 1 2 3\n"
                "cd_finish_domain\n");
  EXPECT_EQ(cd_deck_finished(), 1);
  EXPECT_NE(text.find("cd_finish_domain returns errors = " + std::to_string(before) +
                      "\n1 of 4 nodes belong to no element\n"),
            std::string::npos)
      << text;
}

// A stream that cannot be read (a directory opened as the deck) is an error, not an empty deck.
TEST_F(CdRead, ReadErrorIsNoEndOfTheFile)
{
  // On Linux a directory can be opened for reading, and the failure comes only with the first
  // read. The reader therefore has to tell a read error from the end of the file.
  FILE *f = fopen(".", "r");
  ASSERT_NE(f, nullptr);
  int before = error_count();
  // Starts at 1 so that the 0 expected below can only come from the reader.
  int result = 1;
  std::string text = captured([&] { result = read_tul_file(f); });
  fclose(f);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(error_count(), before + 1);
  EXPECT_EQ(text, " ERROR: the command file could not be read to its end\n");
}

TEST_F(CdRead, KeywordLineEndsAnUnterminatedMemberList)
{
  const char *deck = "cd_define_node\n 1 0 0 0\ncd_define_node\n 2 1 0 0\n"
                     "cd_define_element\n 1 3 1 2 1\ncd_finish_domain\n"
                     "cd_flex_set\n 1 1\n not a member\ncd_define_node\n 5 0 0 0\n";
  int before = error_count();
  std::string text = read_deck(deck);
  EXPECT_EQ(error_count() - before, 2);
  EXPECT_NE(text.find(" ERROR: cd_flex_set record, line 10: not a member line:  not a member\n"
                      " ERROR: cd_flex_set record, line 11: member list not ended by a 0 line\n"),
            std::string::npos);
  // Shows that node 5 was defined after the broken list. The count is the highest number, as only
  // nodes 1, 2 and 5 exist.
  EXPECT_EQ(cd_model()->node_count, 5);
  int cursor, use, count = 0;
  // The set is addressed as number 1, so this relies on no set being left over from an earlier
  // test. The member read before the bad line is kept.
  fs_init_flex_member_loop(&cursor, 1);
  while (fs_next_flex_member(&cursor, &use))
    count++;
  EXPECT_EQ(count, 1);
}

} // namespace
