/*
 * Checks the import of ANSYS decks into the caller's model and the side files written with it:
 * result meshes, connectivity files and material files. A test takes a fixture, edits its text or
 * builds a deck line by line, then passes it to import_file, which keeps result, model and log in
 * an Imported. The side files are read back by read_mrp, read_conn and read_material, which also
 * hold the announced counts against the records found. Model and meshes name nodes by table index,
 * so Imported::num leads back to deck numbers. Other tests call the element, listing and material
 * passes directly on small tables.
 */
#include "Elc/elc_defs.h"
#include "Elc/elc_sup.h"
#include "Elc/mrp.h"
#include "Trn/Trn.h"
#include "Trn/Trn_AnsysIo.h"
#include "Trn/Trn_Vect.h"
#include "Utl/hash.h"
#include "Utl/test/echo_capture.h"
#include "Utl/utl_mm.h"
#include "trn_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------------------------
// Helpers: one import, and the test's own readers of the side files.

struct Imported {
  int result = 0;
  // Value-initialised, so every count starts at 0 and every pointer at null. The destructor relies
  // on this when an import fails, and the tests of refused decks check that the reader left it so.
  FEMData fem{};
  std::string log;
  std::string out; // prefix of the side files
  Imported() = default;
  // The struct owns the tables that the reader allocated. A copy would free them a second time, so
  // copying is ruled out and the helpers take a pointer to it.
  Imported(const Imported &) = delete;
  ~Imported()
  {
    // Each table is released only when its count is non-zero, so an import that gave no tables
    // needs no special case. The facet table is not touched: where a test sets one, it is the
    // test's own local memory.
    if (fem.num_node)
      utl_free(fem.node_info);
    if (fem.num_elem)
      utl_free(fem.elem_info);
    if (fem.num_cm)
      utl_free(fem.cm_id);
  }
  // Deck number of node entry i.
  int num(int i) const
  {
    // Elements, components and result meshes hold the index i, while decks and log messages speak
    // of the number. With nodes 1 to 12 in order, index 11 answers 12. An entry without a node
    // record would answer -1, which the node table test uses to count filled entries.
    return fem.node_info[i].node;
  }
};

// Returns void because the ASSERT macros need it. A failed assertion leaves only this helper, not
// the calling test, and im->result is then still 0, so callers check the result themselves. A
// non-empty fname is passed on as the deck's name instead of the path opened, which moves the
// files named after the deck into another directory.
void
import_file(const std::string &deck,
            const std::string &out,
            Imported *im,
            std::vector<const char *> names = {},
            std::vector<LoadCaseData> *cases = nullptr,
            const std::string &fname = "")
{
  FILE *fp = std::fopen(deck.c_str(), "r");
  ASSERT_NE(fp, nullptr) << deck;
  // The capture begins just before the call and lives to the end of the function, so the log holds
  // this import's messages alone. Its text has to be copied into im before the capture goes out of
  // scope.
  testecho::Capture cap;
  im->out = out;
  im->result = Trn_ReadAnsysCdb(fp, fname.empty() ? deck.c_str() : fname.c_str(), &im->fem,
                                static_cast<int>(names.size()), names.data(),
                                cases ? static_cast<int>(cases->size()) : 0,
                                cases ? cases->data() : nullptr, out.c_str());
  std::fclose(fp);
  im->log = cap.text();
}

// Writes text as dir/name and imports it.
void
import_text(const TrnTempDir &dir,
            const std::string &text,
            Imported *im,
            const std::string &name = "deck.cdb")
{
  // The output prefix is "out" in the directory that also receives the deck, so a second import
  // into the same directory writes over the files of the first. Tests that list the directory
  // afterwards therefore see the deck and all side files together.
  trn_write_file(dir.path(name), text);
  import_file(dir.path(name), dir.path("out"), im);
}

// Owns one result mesh read by read_mrp and releases it at the end of the scope. The two lookups
// dereference m, so they may be used only after a successful read. Their argument is the node
// number of the file, which is the table index: deck node 10 is found with resp(9).
struct Mrp {
  elcHandle *m = nullptr;
  int ok = 0;
  Mrp() = default;
  Mrp(const Mrp &) = delete;
  ~Mrp()
  {
    mrpFreeRep(m);
  }
  // Values of node number n (node records are in file order), null when none.
  const elcNodeResp *resp(int n) const
  {
    for (int i = 0; i < m->num_nodes; ++i)
      if (m->node_resp[i].node_num == n)
        return &m->node_resp[i];
    // Null tells a node that has no record from one whose record holds zeros; the latter has
    // real_resp 0. Tests that loop over nodes assert on the pointer before they use it.
    return nullptr;
  }
  // Searches by number, not position, because an element's connectivity in the file holds node
  // numbers. The element class test gathers its coordinates this way.
  const elcNodeInfo *node(int n) const
  {
    for (int i = 0; i < m->num_nodes; ++i)
      if (m->node_info[i].node_num == n)
        return &m->node_info[i];
    return nullptr;
  }
};

void
read_mrp(const std::string &path, Mrp *r)
{
  FILE *fp = std::fopen(path.c_str(), "r");
  ASSERT_NE(fp, nullptr) << path;
  r->ok = mrpRead(fp, 1, &r->m);
  // Nothing may follow what the counts announce.
  int c = 0;
  // Reads on to the end of the file and lets only white space pass. Without this, a header count
  // lower than the records really written would go unnoticed, since the reader stops at the
  // announced count.
  while ((c = std::fgetc(fp)) != EOF)
    ASSERT_TRUE(std::isspace(c)) << path << ": text after the announced records";
  std::fclose(fp);
  ASSERT_EQ(r->ok, 1) << path;
}

// The connectivity layout: a header, element lines "number count nodes...", node lines; the
// counts of the header must match the lines exactly.
struct Conn {
  // In file order: the number of element lines, the number of node lines, a bound that every node
  // id stays below, and 3 for the solid file or 2 for the shell file. For the column deck the
  // solid file begins with 2 elements and 12 nodes.
  int head[4] = {};
  std::vector<std::vector<int>> elems; // number, count, nodes
  // Keyed by node id, so a node line given twice would collapse into one entry. Comparing the
  // map's size with the expected node count therefore also finds repeated ids.
  std::map<int, std::array<double, 3>> nodes;
};

void
read_conn(const std::string &path, Conn *c)
{
  bool ok = false;
  const std::vector<std::string> lines = trn_lines(trn_read_file(path, &ok));
  ASSERT_TRUE(ok) << path;
  ASSERT_FALSE(lines.empty());
  std::istringstream h(lines[0]);
  for (int &v : c->head)
    h >> v;
  ASSERT_FALSE(h.fail()) << path;
  // The file must have one header, then exactly the announced element and node lines. For 2
  // elements and 12 nodes that is 15 lines. This check comes before the loops because they index
  // lines by these counts.
  ASSERT_EQ(lines.size(), static_cast<size_t>(1 + c->head[0] + c->head[1])) << path;
  for (int e = 0; e < c->head[0]; ++e) {
    std::istringstream in(lines[static_cast<size_t>(1 + e)]);
    std::vector<int> v;
    for (int x; in >> x;)
      v.push_back(x);
    ASSERT_GE(v.size(), 2u);
    // The second number of an element line is its node count. A hexahedron's line has 2 + 8 = 10
    // numbers, and its first node stands at position 2, which is why tests read nodes from 2 + k
    // on.
    ASSERT_EQ(v.size(), static_cast<size_t>(2 + v[1])) << lines[static_cast<size_t>(1 + e)];
    c->elems.push_back(v);
  }
  for (int n = 0; n < c->head[1]; ++n) {
    std::istringstream in(lines[static_cast<size_t>(1 + c->head[0] + n)]);
    int id = 0;
    std::array<double, 3> p{};
    in >> id >> p[0] >> p[1] >> p[2];
    ASSERT_FALSE(in.fail());
    // Ids are table indices, not deck numbers, so they stay below the table size even when the
    // deck's numbers have gaps.
    ASSERT_LT(id, c->head[2]);
    c->nodes[id] = p;
  }
}

// The material layout: "Material:" line, then label, count and a line of values per table.
struct Material {
  // One material file as read back. The rows keep the order of the file, with the temperatures as
  // the row labelled TEMP, so comparing rows checks the order of the tables as well as their
  // values.
  std::string head;
  std::vector<std::pair<std::string, std::vector<double>>> rows;
};

void
read_material(const std::string &path, Material *m)
{
  bool ok = false;
  const std::vector<std::string> lines = trn_lines(trn_read_file(path, &ok));
  ASSERT_TRUE(ok) << path;
  // One heading and then two lines for each table give an odd number of lines. An even number
  // means that a table lacks its line of values, or that the file is empty.
  ASSERT_EQ(lines.size() % 2, 1u);
  m->head = lines[0];
  for (size_t i = 1; i + 1 < lines.size(); i += 2) {
    std::istringstream h(lines[i]), v(lines[i + 1]);
    std::string label;
    int n = 0;
    h >> label >> n;
    std::vector<double> vals;
    // Takes every number on the line, not just the announced n, so that the comparison below finds
    // values too many as well as too few.
    for (double x; v >> x;)
      vals.push_back(x);
    ASSERT_EQ(vals.size(), static_cast<size_t>(n)) << lines[i];
    m->rows.emplace_back(label, vals);
  }
}

bool
contains(const std::string &text, const std::string &what)
{
  return text.find(what) != std::string::npos;
}

// ---------------------------------------------------------------------------------------------
// The deck reader.

TEST(TrnAnsysConvert, ColumnDeckGivesItsMeshComponentAndLoads)
{
  TrnTempDir dir;
  Imported im;
  import_text(dir, trn_read_file(trn_data("imp_column.cdb")), &im);
  ASSERT_EQ(im.result, 1) << im.log;

  // Declared 20 nodes, 12 given: the node table holds the 12.
  ASSERT_EQ(im.fem.num_node, 12);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(im.num(i), i + 1);
  // Negative coordinates run into the previous field; trailing zeros are left out.
  EXPECT_DOUBLE_EQ(im.fem.node_info[2].x, 1.0);
  EXPECT_DOUBLE_EQ(im.fem.node_info[2].y, -1.0);
  EXPECT_DOUBLE_EQ(im.fem.node_info[2].z, 0.0);
  EXPECT_DOUBLE_EQ(im.fem.node_info[1].x, 1.0);
  EXPECT_DOUBLE_EQ(im.fem.node_info[1].y, 0.0);
  EXPECT_DOUBLE_EQ(im.fem.node_info[11].x, 1.2345678901234e-3);

  // Two hexahedra and a surface quadrilateral, linear, their nodes indexing the table.
  ASSERT_EQ(im.fem.num_elem, 3);
  // The shape codes seen here are 8 for a hexahedron and 2 for a surface quadrilateral. For solids
  // the code equals the node count, while for surfaces it does not: code 2 goes with 4 nodes.
  EXPECT_EQ(im.fem.mat_id, 1);
  const int codes[3] = {8, 8, 2};
  for (int e = 0; e < 3; ++e) {
    const ElemInfo &el = im.fem.elem_info[e];
    EXPECT_EQ(el.num, e + 1);
    EXPECT_EQ(el.type, codes[e]);
    EXPECT_EQ(el.ncnt, codes[e] == 2 ? 4 : 8);
    for (int k = 0; k < el.ncnt; ++k) {
      ASSERT_GE(el.n[k], 0);
      ASSERT_LT(el.n[k], 12);
      // used is 1 for a node that some element refers to. All 12 nodes of this deck belong to
      // elements, so the flag is expected on each of them.
      EXPECT_EQ(im.fem.node_info[el.n[k]].used, 1);
    }
  }
  // The component 1, 5, -8, 12 (named CUT_SURF, the default name) in node indices.
  ASSERT_EQ(im.fem.num_cm, 6);
  // A negative number in a component closes a range that starts at the number before it. The list
  // 1, 5, -8, 12 thus stands for 1, then 5 to 8, then 12, which makes six nodes from four numbers.
  const int cm[6] = {1, 5, 6, 7, 8, 12};
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(im.num(im.fem.cm_id[k]), cm[k]);

  // Constraints on node 12: UX 0 and UZ 0.5.
  Mrp bc;
  read_mrp(im.out + "_disp_bc.mrp", &bc);
  EXPECT_EQ(bc.m->extrapolate, 1);
  ASSERT_EQ(bc.m->num_fvs_per_node, 3);
  // Each node has a record in the constraint file, constrained or not. Only index 11, deck node
  // 12, has real_resp 1; the others carry zeros that do not count as prescribed values.
  for (int i = 0; i < 12; ++i) {
    const elcNodeResp *r = bc.resp(i);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->real_resp, i == 11 ? 1 : 0) << i;
    EXPECT_FLOAT_EQ(r->resp_value[2], i == 11 ? 0.5f : 0.0f);
  }
  Mrp f;
  read_mrp(im.out + "_force_bc.mrp", &f);
  ASSERT_EQ(f.m->num_elems, 3);
  EXPECT_EQ(f.m->num_nodes, 12);
  EXPECT_EQ(f.m->node_resp_code[0], 10);
  EXPECT_EQ(f.m->elem_info[0].elem_type, B8);
  EXPECT_EQ(f.m->elem_info[2].elem_type, Q4);
  // Index 9 is deck node 10, the node that carries the forces: 5 in the first component and -2.5
  // in the third.
  EXPECT_EQ(f.resp(9)->real_resp, 1);
  EXPECT_FLOAT_EQ(f.resp(9)->resp_value[0], 5.0f);
  EXPECT_FLOAT_EQ(f.resp(9)->resp_value[2], -2.5f);
  // Coordinates keep nine digits.
  EXPECT_FLOAT_EQ(f.node(11)->coords.x, 1.2345678901234e-3f);

  // Face 2 of the first hexahedron (nodes 1, 2, 6, 5) with p1..p4; the shell's face 1 with
  // its pressures negated; the line of key 0 adds nothing.
  Mrp p;
  read_mrp(im.out + "_sfe.mrp", &p);
  ASSERT_EQ(p.m->num_elems, 2);
  ASSERT_EQ(p.m->num_fvs_per_elem, 1);
  EXPECT_EQ(p.m->elem_resp_code[0], 7);
  // The faces are written as elements of their own, with one pressure for each corner in the order
  // of the face's nodes. The connectivity holds indices, so it goes through num before it is
  // compared with the deck numbers listed here.
  const int face_nodes[2][4] = {{1, 2, 6, 5}, {9, 10, 11, 12}};
  const float pres[2][4] = {{1, 2, 3, 4}, {-9, -9, -9, -9}};
  for (int e = 0; e < 2; ++e) {
    EXPECT_EQ(p.m->elem_info[e].elem_type, Q4);
    ASSERT_EQ(p.m->elem_info[e].num_nodes, 4);
    ASSERT_EQ(p.m->elem_resp[e].num_nodes, 4);
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(im.num(p.m->elem_info[e].connectivity[j]), face_nodes[e][j]);
      EXPECT_FLOAT_EQ(p.m->elem_resp[e].resp_value[j][0], pres[e][j]);
    }
  }

  // Uniform "_TINY" and body forces of other kinds give no temperatures.
  EXPECT_FALSE(trn_file_exists(im.out + "_temperature.mrp"));
  EXPECT_TRUE(contains(im.log, "BFE not a temperature body force")) << im.log;
  EXPECT_TRUE(contains(im.log, "HGEN not a temperature body force")) << im.log;
  EXPECT_FALSE(trn_file_exists(im.out + "_disp_res.mrp"));

  // The connectivity files: two hexahedra, one quadrilateral written a, d, c, b.
  Conn c3, c2;
  read_conn(im.out + "_3d.conn", &c3);
  read_conn(im.out + "_2d.conn", &c2);
  EXPECT_EQ(c3.head[0], 2);
  EXPECT_EQ(c3.head[3], 3);
  EXPECT_EQ(c2.head[0], 1);
  EXPECT_EQ(c2.head[3], 2);
  EXPECT_EQ(c3.nodes.size(), 12u);
  ASSERT_EQ(c2.elems[0].size(), 6u);
  const int adcb[4] = {9, 12, 11, 10};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(im.num(c2.elems[0][static_cast<size_t>(2 + k)]), adcb[k]);
  // The key 11 is the table index of deck node 12. Its x of 1.2345678901234e-3 comes back as
  // 0.00123456789, since the connectivity file too keeps nine digits.
  EXPECT_DOUBLE_EQ(c3.nodes.at(11)[0], 0.00123456789);

  // The material file is named by its number: EX at 0 and 100, NUXY at 50.
  Material mat;
  read_material(dir.path("deck.cdb_mat_1"), &mat);
  EXPECT_EQ(mat.head, "Material:  1  ansys_mat_1  ISOLE");
  ASSERT_EQ(mat.rows.size(), 3u);
  EXPECT_EQ(mat.rows[0], (std::pair<std::string, std::vector<double>>{"TEMP", {0, 50, 100}}));
  // All property tables are brought to the union of their temperatures, 0, 50 and 100. EX is given
  // at 0 and 100 as 200000 and 180000, so at 50 it is interpolated to 190000. NUXY has a single
  // value at 50, which then holds at both ends.
  EXPECT_EQ(mat.rows[1],
            (std::pair<std::string, std::vector<double>>{"EX", {200000, 190000, 180000}}));
  EXPECT_EQ(mat.rows[2], (std::pair<std::string, std::vector<double>>{"NUXY", {0.3, 0.3, 0.3}}));
}

// A column of hexahedra of type 185, four nodes a level: as a node block under the declared
// node count numoff (0: none), or as single-node and per-element lines.
std::string
column_deck(int levels, int numoff, bool single_lines, int extra_nodes = 0)
{
  std::string d = "/COM,ANSYS RELEASE 15.0\n/PREP7\n";
  char line[256];
  if (numoff > 0) {
    std::snprintf(line, sizeof line, "NUMOFF,NODE,%8d\n", numoff);
    d += line;
  }
  d += "ET,        1,185\n";
  // Four nodes for each level, and one level more than there are elements. So 74 levels give 300
  // nodes, 30 give 124, and 61 levels with 2 extra nodes give 250. Extra nodes have no element,
  // which shows that the table keeps nodes nobody uses.
  const int nodes = 4 * (levels + 1) + extra_nodes;
  // Places node index i on the unit square by i % 4, in the order (0,0), (1,0), (1,1), (0,1), and
  // at height i / 4. Index 6 is therefore the point (1, 1, 1). Going round the square in this
  // order keeps each hexahedron's faces untwisted.
  auto xyz = [](int i, double *p) {
    const int k = i % 4, lev = i / 4;
    p[0] = k == 1 || k == 2 ? 1 : 0;
    p[1] = k >= 2 ? 1 : 0;
    p[2] = lev;
  };
  if (!single_lines)
    d += "NBLOCK,6,SOLID\n(3i8,6e20.13)\n";
  for (int i = 0; i < nodes; ++i) {
    double p[3];
    xyz(i, p);
    if (single_lines)
      std::snprintf(line, sizeof line, "N,R5.3,LOC,%8d,0,0,%.13E,%.13E,%.13E\n", i + 1, p[0], p[1],
                    p[2]);
    else
      std::snprintf(line, sizeof line, "%8d%8d%8d%20.13E%20.13E%20.13E\n", i + 1, 0, 0, p[0], p[1],
                    p[2]);
    d += line;
  }
  if (!single_lines)
    d += "N,R5.3,LOC,       -1,\nEBLOCK,19,SOLID\n(19i8)\n";
  for (int e = 0; e < levels; ++e) {
    // Element e takes the four nodes of its lower level and then the four of the next. Element 0
    // has nodes 1 to 8 and element 1 has 5 to 12, so neighbours share a whole face.
    int n[8];
    for (int k = 0; k < 8; ++k)
      n[k] = 4 * e + k + 1;
    if (single_lines) {
      std::snprintf(line, sizeof line, "EN,R5.5,ATTR,%6d,%6d,%6d,%6d,%6d,%6d,%6d\n", 8, 1, 1, 1, 0,
                    0, e + 1);
      d += line;
      d += "EN,R5.5,NODE,";
      for (int k = 0; k < 8; ++k) {
        std::snprintf(line, sizeof line, "%7d,", n[k]);
        d += line;
      }
      d += "\n";
    } else {
      // Eleven attribute fields and eight nodes fill the 19 fields of the declared format. The
      // ninth field is the node count and the eleventh the element number, here e + 1.
      std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d", 1, 1, 1, 1, 0, 0, 0, 0,
                    8, 0, e + 1);
      d += line;
      for (int k = 0; k < 8; ++k) {
        std::snprintf(line, sizeof line, "%8d", n[k]);
        d += line;
      }
      d += "\n";
    }
  }
  // Either form closes its element list with -1. For the block this line is required: a deck whose
  // element block is not ended is refused.
  d += single_lines ? "EN,R5.5,ATTR,       -1,\n" : "      -1\n";
  d += "FINISH\n";
  return d;
}

TEST(TrnAnsysConvert, NodeTableHoldsTheRecordsWhateverTheDeclaredCount)
{
  struct Case {
    const char *what;
    // levels and numoff feed column_deck, num_node is the expected size of the node table, and
    // filled is the number of its entries that hold a node. The two expectations are equal in each
    // case: a declared count, be it too high, too low or absent, does not change the table.
    int levels, numoff;
    bool single;
    int extra, num_node, filled;
  } cases[] = {
      {"declared 500, block of 300", 74, 500, false, 0, 300, 300},
      {"no count, block of 8: 8 entries", 1, 0, false, 0, 8, 8},
      {"no count, 8 single-node lines: 8 entries", 1, 0, true, 0, 8, 8},
      {"no count, 250 single-node lines all kept", 61, 0, true, 2, 250, 250},
      {"declared too few", 30, 100, false, 0, 124, 124},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TrnTempDir dir;
    Imported im;
    import_text(dir, column_deck(c.levels, c.numoff, c.single, c.extra), &im);
    ASSERT_EQ(im.result, 1) << im.log;
    EXPECT_EQ(im.fem.num_node, c.num_node);
    int filled = 0;
    // Counts the entries that hold a deck number, as -1 marks an empty one. The node count of the
    // force file is compared with the same figure below.
    for (int i = 0; i < im.fem.num_node; ++i)
      filled += im.num(i) != -1;
    EXPECT_EQ(filled, c.filled);
    EXPECT_EQ(im.fem.num_elem, c.levels);
    Mrp f;
    read_mrp(im.out + "_force_bc.mrp", &f);
    EXPECT_EQ(f.m->num_nodes, c.filled);
    EXPECT_EQ(f.m->num_elems, c.levels);
    // A deck without forces still writes the force file, with zeros of no real response.
    for (int i = 0; i < f.m->num_nodes; ++i) {
      EXPECT_EQ(f.m->node_resp[i].real_resp, 0);
      EXPECT_EQ(f.m->node_resp[i].resp_value[0], 0.0f);
    }
  }
}

// Variants of the column deck: a line replaced, or text appended before FINISH.
TEST(TrnAnsysConvert, TemperatureLines)
{
  struct Case {
    const char *what, *from, *to;
    bool file;
    float at3, elsewhere; // temperature of node 3 and of the others
    int real3, real_else;
  } cases[] = {
      {"uniform 100 on every node", "BFUNIF,TEMP,_TINY", "BFUNIF,TEMP,100.0", true, 100, 100, 1, 1},
      {"_TINY, then one nodal temperature", "BFUNIF,TEMP,_TINY",
       "BFUNIF,TEMP,_TINY\nBF,       3,TEMP,  50.0", true, 50, 0, 1, 1},
      {"a uniform load of another kind", "BFUNIF,TEMP,_TINY", "BFUNIF,HGEN,5.0", false, 0, 0, 0, 0},
  };
  const std::string base = trn_read_file(trn_data("imp_column.cdb"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string deck = base;
    // The text to replace has to occur in the fixture. If it does not, find answers npos and
    // replace throws std::out_of_range, so a changed fixture makes the test fail instead of
    // quietly importing the unedited deck.
    deck.replace(deck.find(c.from), std::strlen(c.from), c.to);
    TrnTempDir dir;
    Imported im;
    import_text(dir, deck, &im);
    ASSERT_EQ(im.result, 1) << im.log;
    ASSERT_EQ(trn_file_exists(im.out + "_temperature.mrp"), c.file);
    if (!c.file) {
      EXPECT_TRUE(contains(im.log, "HGEN not a temperature body force"));
      continue;
    }
    Mrp t;
    read_mrp(im.out + "_temperature.mrp", &t);
    ASSERT_EQ(t.m->num_fvs_per_node, 1);
    EXPECT_EQ(t.m->node_resp_code[0], 200);
    EXPECT_EQ(t.m->num_nodes, 12);
    for (int i = 0; i < 12; ++i) {
      // In the second case _TINY counts as temperature 0, and the single BF line sets node 3,
      // index 2, to 50. Once the file is written, the other nodes have real_resp 1 too, with their
      // uniform 0.
      EXPECT_EQ(t.resp(i)->real_resp, i == 2 ? c.real3 : c.real_else) << i;
      EXPECT_FLOAT_EQ(t.resp(i)->resp_value[0], i == 2 ? c.at3 : c.elsewhere) << i;
    }
  }
}

// A triangular surface element (its last node repeated) among the solids: written as a T3 in
// every result mesh and as a triangle in the shell file; a constraint of another kind is left.
TEST(TrnAnsysConvert, TriangularSurfaceElementAmongSolids)
{
  std::string deck = trn_read_file(trn_data("imp_column.cdb"));
  const char *from = "       3       9      10      11      12";
  // The new line has the same length and columns as the old one, because the element block is read
  // by field width. Repeating node 11 in the last place turns the quadrilateral 9, 10, 11, 12 into
  // the triangle 9, 10, 11.
  deck.replace(deck.find(from), std::strlen(from), "       3       9      10      11      11");
  // A length of 0 makes this an insertion: the rotation line goes in front of the UZ constraint of
  // node 12 and no existing line is lost.
  deck.replace(deck.find("D,      12,UZ"), 0, "D,      12,ROTX,  0.1\n");
  TrnTempDir dir;
  Imported im;
  import_text(dir, deck, &im);
  ASSERT_EQ(im.result, 1) << im.log;
  EXPECT_EQ(im.fem.elem_info[2].type, 1);
  EXPECT_TRUE(contains(im.log, "ROTX of node 12 is not a displacement constraint")) << im.log;
  for (const char *f : {"_force_bc.mrp", "_disp_bc.mrp"}) {
    Mrp m;
    read_mrp(im.out + f, &m);
    ASSERT_EQ(m.m->num_elems, 3);
    EXPECT_EQ(m.m->elem_info[2].elem_type, T3);
    EXPECT_EQ(m.m->elem_info[2].num_nodes, 3);
  }
  Mrp p;
  read_mrp(im.out + "_sfe.mrp", &p);
  ASSERT_EQ(p.m->num_elems, 2);
  EXPECT_EQ(p.m->elem_info[1].elem_type, T3);
  // The triangle carries three corner pressures, not four. The last one is looked at below, with
  // its sign turned like that of the quadrilateral.
  ASSERT_EQ(p.m->elem_resp[1].num_nodes, 3);
  EXPECT_FLOAT_EQ(p.m->elem_resp[1].resp_value[2][0], -9.0f);
  Conn c2;
  read_conn(im.out + "_2d.conn", &c2);
  ASSERT_EQ(c2.elems.size(), 1u);
  EXPECT_EQ(c2.elems[0][1], 3);
  // a, c, b
  EXPECT_EQ(im.num(c2.elems[0][2]), 9);
  EXPECT_EQ(im.num(c2.elems[0][3]), 11);
  EXPECT_EQ(im.num(c2.elems[0][4]), 10);
}

// Side files that cannot be made fail the import; the caller's model gets no tables.
TEST(TrnAnsysConvert, SideFilesThatCannotBeMadeFailTheImport)
{
  TrnTempDir dir;
  trn_write_file(dir.path("deck.cdb"), trn_read_file(trn_data("imp_column.cdb")));
  Imported im;
  import_file(dir.path("deck.cdb"), dir.path("no_such_dir/out"), &im);
  EXPECT_EQ(im.result, 0);
  EXPECT_TRUE(contains(im.log, "Error opening file " + dir.path("no_such_dir/out_3d.conn")))
      << im.log;
  // With null tables and zero counts the Imported destructor has nothing to release. The reader
  // must therefore not hand out tables when a later step of the import fails.
  EXPECT_EQ(im.fem.node_info, nullptr);
  EXPECT_EQ(im.fem.num_elem, 0);
}

// One temperature table for the property tables that follow it, as pre-processors write them.
TEST(TrnAnsysConvert, PropertyTablesShareTheLastTemperatures)
{
  std::string deck = trn_read_file(trn_data("imp_column.cdb"));
  const size_t a = deck.find("MPTEMP"), b = deck.find("D,      12");
  // Cuts everything from the first temperature line up to the constraints and puts in one
  // temperature line with three property tables. Only that one line gives temperatures, so each of
  // the three tables must take its single temperature 0 from it.
  deck.replace(a, b - a,
               "MPTEMP,R5.0,1,1,             0.0\nMPDATA,R5.0,1,DENS,1,1,2.5700000000E-09\n"
               "MPDATA,R5.0,1,EX,1,1,         72000.0\nMPDATA,R5.0,1,NUXY,1,1,            0.33\n");
  TrnTempDir dir;
  Imported im;
  import_text(dir, deck, &im);
  ASSERT_EQ(im.result, 1) << im.log;
  Material m;
  read_material(dir.path("deck.cdb_mat_1"), &m);
  using Row = std::pair<std::string, std::vector<double>>;
  EXPECT_EQ(m.rows, (std::vector<Row>{
                        {"TEMP", {0}}, {"DENS", {2.57e-9}}, {"EX", {72000}}, {"NUXY", {0.33}}}));
}

TEST(TrnAnsysConvert, DecksThatCannotBeUsedAnswerZeroAndLeaveNothing)
{
  const std::string col = trn_read_file(trn_data("imp_column.cdb"));
  // Edits a fresh copy of the column deck for each case, at the first place where the text occurs.
  // The text has to be there, since replace throws when given the position npos.
  auto replaced = [&](const char *from, const char *to) {
    std::string d = col;
    d.replace(d.find(from), std::strlen(from), to);
    return d;
  };
  struct Case {
    const char *what;
    std::string deck;
    const char *message;
  } cases[] = {
      {"empty deck", "", "no element of the deck can be used"},
      {"only an untranslated type",
       replaced("ET,        1,185\nET,        2,154", "ET,        1,181\nET,        2,181"),
       "(element types met: 181): nothing imported"},
      {"surface elements alone", replaced("ET,        1,185", "ET,        1,181"),
       "(element types met: 181, 154): nothing imported"},
      {"deck cut inside the node block", col.substr(0, col.find("       7       0")),
       "node block not ended"},
      {"deck cut inside the element block", col.substr(0, col.find("      -1\nEN")),
       "element block not ended"},
      {"element on a node the deck lacks",
       replaced("       8       0       2       5       6       7       8       9      10      11  "
                "    12",
                "       8       0       2       5       6       7       8       9      10      11  "
                "    99"),
       "refers to node 99"},
      {"node count above 20",
       replaced("       4       0       3       9", "      21       0       3       9"),
       "node count"},
      {"node line that does not read",
       replaced("       2       0       0 1.0000000000000E+00", "       2       0       0 1.0x"),
       "node line that does not read"},
      {"component range that runs backwards",
       replaced("         1         5        -8        12",
                "         1         9        -8        12"),
       "range"},
      {"temperature beyond its table", replaced("MPTEMP,R5.0, 1, 1,", "MPTEMP,R5.0, 1, 2,"),
       "beyond the length"},
  };
  // Each case gets its own directory, so the listing at the end of the loop shows what this deck
  // alone left behind. A refused deck must leave the model empty and no side file, not even one
  // begun before the fault was met.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TrnTempDir dir;
    Imported im;
    im.fem.num_facet = 0;
    import_text(dir, c.deck, &im);
    EXPECT_EQ(im.result, 0);
    EXPECT_TRUE(contains(im.log, c.message)) << im.log;
    EXPECT_EQ(im.fem.num_node, 0);
    EXPECT_EQ(im.fem.node_info, nullptr);
    EXPECT_EQ(im.fem.num_elem, 0);
    EXPECT_EQ(im.fem.elem_info, nullptr);
    EXPECT_EQ(im.fem.num_cm, 0);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"deck.cdb"});
  }
}

// A deck cut after any of its lines (n lines kept) is imported or refused, never read past
// its end; a cut inside a block or a record is refused.
TEST(TrnAnsysConvert, DeckCutAfterAnyLineIsHandled)
{
  const std::vector<std::string> lines = trn_lines(trn_read_file(trn_data("imp_column.cdb")));
  ASSERT_FALSE(lines.empty());
  TrnTempDir dir;
  std::string deck;
  // The import comes first and line n is added afterwards, so pass n sees a deck of exactly n
  // lines, beginning with the empty one. The complete deck is not imported here.
  for (size_t n = 0; n < lines.size(); ++n) {
    SCOPED_TRACE("cut after line " + std::to_string(n));
    Imported im;
    import_text(dir, deck, &im);
    // Refused: no element yet (up to the end of the element block, line 27), the component
    // without its lines (29, 30), a pressure without its values line.
    const bool refused = n < 27 || n == 29 || n == 30 || lines[n - 1].rfind("SFE", 0) == 0;
    EXPECT_EQ(im.result, refused ? 0 : 1) << im.log;
    if (im.result == 0) {
      EXPECT_EQ(im.fem.node_info, nullptr);
    }
    deck += lines[n] + "\n";
  }
}

TEST(TrnAnsysConvert, ComponentNamesFacetsAndLoadCasesTakeNodeIndices)
{
  TrnTempDir dir;
  trn_write_file(dir.path("deck.cdb"), trn_read_file(trn_data("imp_column.cdb")));
  {
    // A name that no block carries gives no component.
    Imported im;
    import_file(dir.path("deck.cdb"), dir.path("a"), &im, {"OTHER"});
    ASSERT_EQ(im.result, 1);
    EXPECT_EQ(im.fem.num_cm, 0);
    EXPECT_EQ(im.fem.cm_id, nullptr);
  }
  // Deck numbers that the import replaces in place by table indices. Nodes 1, 12 and 10 become 0,
  // 11 and 9, and 99, which the deck does not have, becomes -1.
  int row0[2] = {1, 12}, row1[2] = {99, 10};
  int *rows[2] = {row0, row1};
  FacetInfo facet{1, 1, rows, 0};
  // The forces get the same treatment, with node_fnd telling the outcome: node 10 becomes index 9
  // with node_fnd 1, and 77 gets -1. Node 15 lies within the declared count of 20 but has no
  // record, so it gets -1 as well: the records decide, not the declared count.
  NodeForceData forces[3] = {{10, 0, {1, 2, 3}}, {77, 0, {0, 0, 0}}, {15, 0, {0, 0, 0}}};
  std::vector<LoadCaseData> cases = {{7, 3, forces}};
  Imported im;
  im.fem.num_facet = 1;
  // The facet, its rows and the load cases are locals declared before im, so they outlive it. The
  // Imported destructor does not free them.
  im.fem.facet = &facet;
  import_file(dir.path("deck.cdb"), dir.path("b"), &im, {"CUT_SURF"}, &cases);
  ASSERT_EQ(im.result, 1);
  EXPECT_EQ(im.fem.num_cm, 6);
  EXPECT_EQ(row0[0], 0);
  EXPECT_EQ(row0[1], 11);
  EXPECT_EQ(row1[0], -1);
  EXPECT_EQ(row1[1], 9);
  EXPECT_EQ(forces[0].node_id, 9);
  EXPECT_EQ(forces[0].node_fnd, 1);
  EXPECT_EQ(forces[1].node_fnd, -1);
  EXPECT_EQ(forces[2].node_fnd, -1);
}

// ---------------------------------------------------------------------------------------------
// Element types and flavours.

TEST(TrnAnsysConvert, ElementTypesAreClassifiedAndDegenerateFormsRewritten)
{
  struct Case {
    const char *what;
    int type, ncnt;
    std::vector<int> in;
    // accepted is the return value and code the shape written into the element. The two are
    // separate: type 45 with seven nodes is accepted as a known type but gets code -1 because its
    // nodes form no shape, while type 181 is not accepted at all.
    int accepted, code;
    // For a degenerate solid this is the shortened list. Type 45 with 1 2 3 3 4 4 4 4 keeps 1 2 3
    // 4 and gets code 4. When a mid-side node is 0, the corners alone decide: 186 with those same
    // corners and a zero in ninth place also becomes the four-node tetrahedron.
    std::vector<int> out; // the nodes kept
    const char *message;
  } cases[] = {
      {"45 a b c c d d d d: tetrahedron", 45, 8, {1, 2, 3, 3, 4, 4, 4, 4}, 1, 4, {1, 2, 3, 4}, ""},
      {"185 a b c e f f f f: pyramid", 185, 8, {1, 2, 3, 5, 6, 6, 6, 6}, 1, 5, {1, 2, 3, 5, 6}, ""},
      {"185 a b c c d e f f: wedge",
       185,
       8,
       {1, 2, 3, 3, 4, 5, 6, 6},
       1,
       6,
       {1, 2, 3, 4, 5, 6},
       ""},
      {"45 full hexahedron", 45, 8, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 8, {1, 2, 3, 4, 5, 6, 7, 8}, ""},
      {"186 zero mid-sides, hexahedral corners",
       186,
       20,
       {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16},
       1,
       8,
       {1, 2, 3, 4, 5, 6, 7, 8},
       ""},
      {"186 zero mid-sides, tetrahedral corners",
       186,
       20,
       {1, 2, 3, 3, 4, 4, 4, 4, 0, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
       1,
       4,
       {1, 2, 3, 4},
       ""},
      {"186 zero mid-sides, pyramid corners",
       186,
       20,
       {1, 2, 3, 5, 6, 6, 6, 6, 0, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
       1,
       5,
       {1, 2, 3, 5, 6},
       ""},
      {"186 zero mid-sides, wedge corners",
       186,
       20,
       {1, 2, 3, 3, 4, 5, 6, 6, 0, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
       1,
       6,
       {1, 2, 3, 4, 5, 6},
       ""},
      {"187 ten nodes",
       187,
       10,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       1,
       10,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       ""},
      {"187 with a zero node", 187, 10, {1, 2, 3, 4, 5, 0, 7, 8, 9, 10}, 1, 4, {1, 2, 3, 4}, ""},
      {"187 of nine nodes", 187, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 4, {1, 2, 3, 4}, ""},
      {"92 of its corners only", 92, 4, {1, 2, 3, 4}, 1, 4, {1, 2, 3, 4}, ""},
      {"186 of its corners only",
       186,
       8,
       {1, 2, 3, 4, 5, 6, 7, 8},
       1,
       8,
       {1, 2, 3, 4, 5, 6, 7, 8},
       ""},
      {"186 of tetrahedral corners in hexahedral form",
       186,
       8,
       {1, 2, 3, 3, 4, 4, 4, 4},
       1,
       4,
       {1, 2, 3, 4},
       ""},
      {"95 of a wedge's six corners", 95, 6, {1, 2, 3, 4, 5, 6}, 1, 6, {1, 2, 3, 4, 5, 6}, ""},
      {"186 of seventeen nodes, hexahedral form with mid-sides missing",
       186,
       17,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
       1,
       8,
       {1, 2, 3, 4, 5, 6, 7, 8},
       ""},
      {"42 triangle", 42, 4, {1, 2, 3, 3}, 1, 1, {1, 2, 3, 3}, ""},
      {"42 quadrilateral", 42, 4, {1, 2, 3, 4}, 1, 2, {1, 2, 3, 4}, ""},
      {"154 surface quadrilateral",
       154,
       8,
       {1, 2, 3, 4, 5, 6, 7, 8},
       1,
       2,
       {1, 2, 3, 4, 5, 6, 7, 8},
       ""},
      {"45 of seven nodes: no shape",
       45,
       7,
       {1, 2, 3, 4, 5, 6, 7},
       1,
       -1,
       {1, 2, 3, 4, 5, 6, 7},
       ""},
      {"181 not translated",
       181,
       4,
       {1, 2, 3, 4},
       0,
       -1,
       {1, 2, 3, 4},
       "Element type 181 not translated \n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Two elements, with the one under test at position 1, so that a function that ignored its
    // index argument and worked on the first element would be caught.
    ElemInfo e[2] = {};
    e[1].num = 7;
    e[1].ncnt = c.ncnt;
    std::copy(c.in.begin(), c.in.end(), e[1].n);
    testecho::Capture cap;
    EXPECT_EQ(check_element_type(c.type, e, 1), c.accepted);
    EXPECT_EQ(e[1].type, c.code);
    // Compares only as many nodes as the case expects. What remains in the array behind the
    // shortened list is not checked.
    EXPECT_EQ(std::vector<int>(e[1].n, e[1].n + c.out.size()), c.out);
    EXPECT_EQ(cap.text().empty(), !*c.message) << cap.text();
    EXPECT_TRUE(contains(cap.text(), c.message)) << cap.text();
  }
}

// Degenerate quadratic forms: the rearranged mid-side nodes sit on the edges of the layout.
TEST(TrnAnsysConvert, DegenerateQuadraticFormsKeepTheirMidsideNodes)
{
  // Hexahedral forms in deck order (corners I..P, then mid-sides Q..B of the bottom, top and
  // vertical edges), as the deck writer of this system writes a tetrahedron, a pyramid and a
  // wedge; each node number encodes its edge: 100 * a + b for the mid-side of corners a, b.
  struct Case {
    int code;
    // In the tetrahedron, corners come from positions 0, 1, 2 and 4 and mid-sides from 8, 9, 11,
    // 16, 17 and 18. Position 10 holds 3, the collapsed edge between the two equal corners, and 19
    // repeats 304, so both are dropped. The result is 102 203 301 104 204 304, in the edge order
    // of the ten-node layout.
    std::vector<int> in, out;
  } cases[] = {
      {10,
       {1, 2, 3, 3, 4, 4, 4, 4, 102, 203, 3, 301, 4, 4, 4, 4, 104, 204, 304, 304},
       {1, 2, 3, 4, 102, 203, 301, 104, 204, 304}},
      {13,
       {1, 2, 3, 4, 5, 5, 5, 5, 102, 203, 304, 401, 5, 5, 5, 5, 105, 205, 305, 405},
       {1, 2, 3, 4, 5, 102, 203, 304, 401, 105, 205, 305, 405}},
      {15,
       {1, 2, 3, 3, 4, 5, 6, 6, 102, 203, 3, 301, 405, 506, 6, 604, 104, 205, 306, 306},
       {1, 2, 3, 4, 5, 6, 102, 203, 301, 405, 506, 604, 104, 205, 306}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    ElemInfo e{};
    e.num = 1;
    e.ncnt = 20;
    std::copy(c.in.begin(), c.in.end(), e.n);
    ASSERT_EQ(check_element_type(186, &e, 0), 1);
    EXPECT_EQ(e.type, c.code);
    EXPECT_EQ(e.ncnt, c.code);
    EXPECT_EQ(std::vector<int>(e.n, e.n + c.code), c.out);
  }
}

// Reference elements in the layouts of the import: corners, then each mid-side node at the
// middle of its edge.
struct Shape {
  // code is the shape code and also the total node count, so it must equal the number of corners
  // plus the number of edges. Edge j gives the mid-side node at position corners + j, which makes
  // the order of the edges part of the layout under test.
  int code;
  std::vector<std::array<double, 3>> corners;
  std::vector<std::pair<int, int>> edges;
};

const Shape kShapes[] = {
    {8,
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
     {}},
    {20,
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
     {{0, 1},
      {1, 2},
      {2, 3},
      {3, 0},
      {4, 5},
      {5, 6},
      {6, 7},
      {7, 4},
      {0, 4},
      {1, 5},
      {2, 6},
      {3, 7}}},
    {6, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {}},
    {15,
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
     {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}}},
    {5, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}}, {}},
    {13,
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}},
     {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}},
    {4, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}},
    {10,
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
     {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}},
};

// The result-mesh order of every shape, in both orientations, agrees with the element
// library's classes: the Jacobian is positive throughout, and constant where the element is
// an affine image of its reference (all but the pyramids).
TEST(TrnAnsysConvert, ResultMeshOrderMatchesTheElementClasses)
{
  elc_Init();
  TrnTempDir dir;
  for (const Shape &s : kShapes) {
    // Changing the sign of z turns the element inside out without moving its nodes in the list.
    // The flavour must then be 2 instead of 1, and the writer has to reorder the nodes so that the
    // Jacobian still comes out positive.
    for (int mirror = 0; mirror < 2; ++mirror) {
      SCOPED_TRACE(std::to_string(s.code) + (mirror ? " mirrored" : ""));
      std::vector<NodeInfo> nodes;
      for (const auto &p : s.corners)
        nodes.push_back(
            {static_cast<int>(nodes.size()) + 1, -1, p[0], p[1], mirror ? -p[2] : p[2]});
      for (const auto &[a, b] : s.edges)
        nodes.push_back({static_cast<int>(nodes.size()) + 1, -1, (nodes[a].x + nodes[b].x) / 2,
                         (nodes[a].y + nodes[b].y) / 2, (nodes[a].z + nodes[b].z) / 2});
      ASSERT_EQ(nodes.size(), static_cast<size_t>(s.code));
      ElemInfo e{};
      e.num = 1;
      e.mat = 1;
      e.type = s.code;
      e.ncnt = s.code;
      for (int k = 0; k < s.code; ++k)
        e.n[k] = k;
      testecho::Capture cap;
      ASSERT_EQ(element_flavor(1, &e, nodes.data()), 1);
      EXPECT_EQ(e.flavor, mirror ? 2 : 1);
      // Each entry has node -1, so no node has a value. Only the mesh in the file matters to this
      // test.
      std::vector<FEMDataInfo> data(nodes.size(), FEMDataInfo{-1, {}});
      const int codes[1] = {200};
      const std::string path = dir.path("shape.mrp");
      ASSERT_EQ(save_MRP(path.c_str(), &e, 1, nodes.data(), static_cast<int>(nodes.size()), 1,
                         data.data(), codes, 0),
                1);
      Mrp m;
      read_mrp(path, &m);
      const elcElemInfo &me = m.m->elem_info[0];
      const ElementClass &cls = elem_class[me.elem_type];
      ASSERT_NE(cls.num_nodes, nullptr);
      ASSERT_EQ(cls.num_nodes(), s.code);
      // Coordinates are collected in the order of the written connectivity, not in that of the
      // test's node list. The class's shape functions expect exactly this order, so a wrong
      // permutation by the writer shows up in the determinants.
      double xyz[20][3];
      for (int k = 0; k < s.code; ++k) {
        const elcNodeInfo *n = m.node(me.connectivity[k]);
        ASSERT_NE(n, nullptr);
        xyz[k][0] = n->coords.x;
        xyz[k][1] = n->coords.y;
        xyz[k][2] = n->coords.z;
      }
      // Sample points: the centre of the corners and points halfway from it to each corner.
      const int nc = cls.num_corners();
      double centre[3] = {0, 0, 0}, corner[8][3];
      for (int k = 0; k < nc; ++k) {
        ASSERT_EQ(cls.nat_coord_at_node(k, &corner[k][0], &corner[k][1], &corner[k][2]), 1);
        for (int a = 0; a < 3; ++a)
          centre[a] += corner[k][a] / nc;
      }
      std::vector<double> dets;
      // k = -1 takes the centre itself, and each other k the midpoint between the centre and one
      // corner. All samples thus lie inside the element, and a misplaced corner affects the sample
      // nearest to it.
      for (int k = -1; k < nc; ++k) {
        double p[3];
        for (int a = 0; a < 3; ++a)
          p[a] = k < 0 ? centre[a] : (centre[a] + corner[k][a]) / 2;
        double dr[20], ds[20], dt[20], jac[3][3], det = 0;
        cls.shape_func_deriv(p[0], p[1], p[2], dr, ds, dt);
        elc_Jacobian(s.code, xyz, dr, ds, dt, jac);
        elc_DET_Jacobian(jac, &det);
        // A determinant of zero or less means that the nodes describe a collapsed or inverted
        // element for this class, as a wrong corner order would.
        EXPECT_GT(det, 0) << "at sample " << k;
        dets.push_back(det);
      }
      if (s.code != 5 && s.code != 13) {
        for (double d : dets)
          EXPECT_NEAR(d, dets[0], 1e-6 * std::fabs(dets[0]));
      }

      // The linear form keeps the corners in the same order as the result mesh.
      if (s.code == 4 || s.code == 5 || s.code == 6 || s.code == 8) {
        // Works on a copy because reorder_eleminfo rewrites the node list in place. The solid
        // shapes without mid-side nodes are the only ones compared, since for them both lists have
        // the same length.
        ElemInfo lin = e;
        ASSERT_EQ(reorder_eleminfo(1, &lin, s.code, nodes.data()), 1);
        EXPECT_EQ(std::vector<int>(lin.n, lin.n + s.code),
                  std::vector<int>(me.connectivity, me.connectivity + s.code));
      }
    }
  }
}

TEST(TrnAnsysConvert, UnitHexahedronAndTetrahedronFlavours)
{
  // The unit hexahedron has flavour 1 and is written 0 3 2 1 4 7 6 5; with its bottom face
  // the other way round flavour 2 and its own order. The unit tetrahedron keeps its order;
  // with its second and third nodes exchanged it gets flavour 2 and is written back.
  NodeInfo nodes[8] = {{1, 1, 0, 0, 0}, {2, 1, 1, 0, 0}, {3, 1, 1, 1, 0}, {4, 1, 0, 1, 0},
                       {5, 1, 0, 0, 1}, {6, 1, 1, 0, 1}, {7, 1, 1, 1, 1}, {8, 1, 0, 1, 1}};
  // n holds indices into nodes, not deck numbers. The tetrahedron 0, 1, 3, 4 is the origin with
  // the unit points on x, y and z; index 2 is the square's far corner (1, 1, 0) and is left out.
  // Exchanging 1 and 3 turns the tetrahedron over, and both versions must be written as 0 1 3 4.
  struct Case {
    int code;
    std::vector<int> n;
    int flavor;
    std::vector<int> written;
  } cases[] = {
      {8, {0, 1, 2, 3, 4, 5, 6, 7}, 1, {0, 3, 2, 1, 4, 7, 6, 5}},
      {8, {0, 3, 2, 1, 4, 7, 6, 5}, 2, {0, 3, 2, 1, 4, 7, 6, 5}},
      {4, {0, 1, 3, 4}, 1, {0, 1, 3, 4}},
      {4, {0, 3, 1, 4}, 2, {0, 1, 3, 4}},
  };
  TrnTempDir dir;
  for (const Case &c : cases) {
    ElemInfo e{};
    e.num = 5;
    e.mat = 1;
    e.type = c.code;
    e.ncnt = c.code;
    std::copy(c.n.begin(), c.n.end(), e.n);
    testecho::Capture cap;
    ASSERT_EQ(element_flavor(1, &e, nodes), 1);
    EXPECT_EQ(e.flavor, c.flavor);
    ASSERT_EQ(save_elements_linear(1, &e, 8, nodes, dir.path("u").c_str()), 1);
    Conn c3;
    read_conn(dir.path("u_3d.conn"), &c3);
    ASSERT_EQ(c3.elems.size(), 1u);
    // Skips the element number and the node count at the front of the line. The number is checked
    // on its own below: it is the element's num, 5, and not its position in the array.
    EXPECT_EQ(std::vector<int>(c3.elems[0].begin() + 2, c3.elems[0].end()), c.written);
    EXPECT_EQ(c3.elems[0][0], 5);
  }
}

// Elements after one of an unexpected code: the flavours stop, the connectivity files end
// there but stay whole (counts and node lines), and the linear forms stop there too.
TEST(TrnAnsysConvert, AnUnexpectedShapeCodeStopsTheElementPasses)
{
  NodeInfo nodes[4] = {{1, 1, 0, 0, 0}, {2, 1, 1, 0, 0}, {3, 1, 0, 1, 0}, {4, 1, 0, 0, 1}};
  ElemInfo e[3] = {};
  for (int i = 0; i < 3; ++i) {
    e[i].num = i + 1;
    e[i].mat = 1;
    // Only the element in the middle gets the code -1, so there is one good element before it to
    // be processed and one after it that must not be reached.
    e[i].type = i == 1 ? -1 : 4;
    e[i].ncnt = 4;
    for (int k = 0; k < 4; ++k)
      e[i].n[k] = k;
  }
  TrnTempDir dir;
  testecho::Capture cap;
  EXPECT_EQ(element_flavor(3, e, nodes), 0);
  EXPECT_EQ(e[0].flavor, 1);
  // The flavour is still the 0 from initialisation, so the pass stopped at the second element and
  // did not merely skip it.
  EXPECT_EQ(e[2].flavor, 0);
  EXPECT_EQ(save_elements_linear(3, e, 4, nodes, dir.path("s").c_str()), 0);
  Conn c3, c2;
  read_conn(dir.path("s_3d.conn"), &c3);
  read_conn(dir.path("s_2d.conn"), &c2);
  EXPECT_EQ(c3.elems.size(), 1u);
  EXPECT_EQ(c3.nodes.size(), 4u);
  EXPECT_EQ(c2.elems.size(), 0u);
  EXPECT_EQ(reorder_eleminfo(3, e, 4, nodes), 0);
  EXPECT_EQ(e[2].type, 4);
  EXPECT_TRUE(contains(cap.text(), "ERROR: element 2 of type (-1)\n"));
}

// ---------------------------------------------------------------------------------------------
// Listings beside the deck.

// A node hash of the numbers 1 .. n (indices 0 .. n - 1).
struct Numbers {
  // Numbers go in as 1, 2, 3 and so on, so number n has index n - 1. That is the relation the
  // listing reader needs to turn a printed node number into a table position. The table is
  // released with the object.
  HashTable h = NewHashTable();
  explicit Numbers(int n)
  {
    for (int i = 1; i <= n; ++i)
      HashInsert(h, i);
  }
  ~Numbers()
  {
    HashFree(h);
  }
};

TEST(TrnAnsysConvert, DisplacementListingsAndTheirGaps)
{
  const std::string head =
      " PRINT U NODAL SOLUTION\n\n    NODE       UX           UY           UZ\n";
  const std::string run =
      "       1  0.1  0.2  0.3\n       2  0.4  0.5  0.6\n       3  0.7  0.8  0.9\n";
  struct Case {
    const char *what;
    std::string text;
    // A value of -1 marks a text without a usable header, where every entry must stay unset.
    // Positive values count gaps, not nodes: in the third case the jump from 3 to 9 counts once
    // although five numbers are absent, and the blank line after the block adds one, giving 2.
    int missing; // 0: no report
    int node;    // a node (number) and its values
    double v[3];
  } cases[] = {
      {"a run that ends the file", head + run, 0, 2, {0.4, 0.5, 0.6}},
      {"a blank line after the block", head + run + "\n", 1, 3, {0.7, 0.8, 0.9}},
      {"a gap of five inside the block",
       head + run + "       9  1.0  1.1  1.2\n\n",
       2,
       9,
       {1.0, 1.1, 1.2}},
      {"a value run into the one before",
       head + "       1  0.1-0.2  0.3\n       2  0.4  0.5-0.6\n",
       0,
       2,
       {0.4, 0.5, -0.6}},
      {"not a header: first word other than NODE", " NODES UX UY UZ\n" + run, -1, 0, {}},
  };
  TrnTempDir dir;
  Numbers nums(10);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    trn_write_file(dir.path("p.cdb.dsp"), c.text);
    // Entries start with node -1, so afterwards one can tell a node that the listing set from one
    // that it did not mention.
    std::vector<DspInfo> dsp(10, DspInfo{-1, {0, 0, 0}, {0, 0, 0}});
    testecho::Capture cap;
    // The call answers 1 even for the text without a header: a listing in which nothing is
    // recognised is no error. A node number above the deck's highest is one, as the last part of
    // the test shows.
    ASSERT_EQ(Trn_AnsysDisplacement(dir.path("p.cdb").c_str(), 10, nums.h, dsp.data()), 1);
    const std::string log = cap.text();
    if (c.missing < 0) {
      for (const DspInfo &d : dsp)
        EXPECT_EQ(d.node, -1);
      continue;
    }
    EXPECT_EQ(contains(log, "missing"), c.missing > 0) << log;
    if (c.missing > 0) {
      EXPECT_TRUE(contains(log, "Possibly (" + std::to_string(c.missing) +
                                    ") missing displacement values\n"))
          << log;
    }
    const DspInfo &d = dsp[static_cast<size_t>(c.node - 1)];
    EXPECT_EQ(d.node, c.node - 1);
    for (int k = 0; k < 3; ++k)
      EXPECT_FLOAT_EQ(static_cast<float>(d.disp[k]), static_cast<float>(c.v[k]));
  }
  // Node numbers beyond the deck's table.
  trn_write_file(dir.path("p.cdb.dsp"), head + "      11  1 2 3\n");
  std::vector<DspInfo> dsp(10, DspInfo{-1, {0, 0, 0}, {0, 0, 0}});
  testecho::Capture cap;
  EXPECT_EQ(Trn_AnsysDisplacement(dir.path("p.cdb").c_str(), 10, nums.h, dsp.data()), 0);
  EXPECT_TRUE(contains(cap.text(), "Maximum node id's differ in .cdb and .dsp files"));
}

TEST(TrnAnsysConvert, ListingsAreFoundBesideTheDeckWithoutChangingItsName)
{
  TrnTempDir dir;
  mkdir(dir.path("v1.2").c_str(), 0700);
  const std::string listing = "    NODE       UX           UY           UZ\n       1  1 2 3\n";
  Numbers nums(1);
  struct Case {
    const char *deck, *listing;
    int found;
  } cases[] = {
      {"v1.2/part.cdb", "v1.2/part.cdb.dsp", 1},
      {"v1.2/part.cdb", "v1.2/part.dsp", 1},
      {"v1.2/part", "v1.dsp", 0}, // a dot of the directory is no extension
      {"v1.2/.cdb", "v1.2/.dsp", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.listing);
    trn_write_file(dir.path(c.listing), listing);
    std::string name = dir.path(c.deck);
    const std::string before = name;
    DspInfo d{-1, {0, 0, 0}, {0, 0, 0}};
    testecho::Capture cap;
    EXPECT_EQ(Trn_AnsysDisplacement(name.c_str(), 1, nums.h, &d), c.found);
    EXPECT_EQ(name, before);
    // Each listing is removed before the next case. A leftover part.cdb.dsp would let the second
    // case succeed by the wrong name, and a leftover part.dsp would be found for the deck
    // v1.2/part, which is expected to find nothing.
    std::remove(dir.path(c.listing).c_str());
  }
  // rmdir removes only an empty directory, which this one is, because each case took its listing
  // away again.
  rmdir(dir.path("v1.2").c_str());
  // A relative name beginning with "./".
  const std::string cwd_listing = "trn_rel_" + std::to_string(getpid()) + ".dsp";
  trn_write_file(cwd_listing, listing);
  const std::string rel = "./trn_rel_" + std::to_string(getpid()) + ".cdb";
  DspInfo d{-1, {0, 0, 0}, {0, 0, 0}};
  testecho::Capture cap;
  EXPECT_EQ(Trn_AnsysDisplacement(rel.c_str(), 1, nums.h, &d), 1);
  std::remove(cwd_listing.c_str());
}

// A quadratic tetrahedron with stresses at its corners: the mid-side nodes get the means of
// their edges, and the listing's last two columns change places.
TEST(TrnAnsysConvert, StressListingFillsMidsideNodes)
{
  TrnTempDir dir;
  // The two listings are named in the two ways the import accepts: the stresses after the full
  // deck name, t.cdb.str, and the displacements after the name without its extension, t.dsp.
  trn_write_file(dir.path("t.cdb"), trn_read_file(trn_data("imp_tet10.cdb")));
  trn_write_file(dir.path("t.cdb.str"), trn_read_file(trn_data("imp_tet10.cdb.str")));
  trn_write_file(dir.path("t.dsp"), trn_read_file(trn_data("imp_disp.dsp")));
  Imported im;
  import_file(dir.path("t.cdb"), dir.path("out"), &im);
  ASSERT_EQ(im.result, 1) << im.log;
  EXPECT_TRUE(contains(im.log, "Possibly (2) missing displacement values")) << im.log;
  Mrp s;
  read_mrp(im.out + "_stress_res.mrp", &s);
  ASSERT_EQ(s.m->num_fvs_per_node, 6);
  EXPECT_EQ(s.m->node_resp_code[0], 20);
  EXPECT_EQ(s.m->node_resp_code[5], 25);
  ASSERT_EQ(s.m->num_elems, 1);
  EXPECT_EQ(s.m->elem_info[0].elem_type, T10);
  const float corner[4][6] = {{10, 20, 30, 40, 50, 60},
                              {12, 22, 32, 42, 52, 62},
                              {14, -1, 34, 44, 54, 64},
                              {16, 26, 36, 46, 56, 66}};
  const int edge[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  for (int n = 0; n < 10; ++n) {
    const elcNodeResp *r = s.resp(n);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->real_resp, 1);
    for (int c = 0; c < 6; ++c) {
      // Values 4 and 5 are exchanged between listing and result file, the first four stay in
      // place. At node 0 the listing ends in 50, 60 and the file has 60, 50.
      const int col = c == 4 ? 5 : c == 5 ? 4 : c;
      // Nodes 0 to 3 are corners and take their listed values. Node 4 is the middle of edge 0-1,
      // so its first value is (10 + 12) / 2 = 11, and its fifth, read from the last column, is (60
      // + 62) / 2 = 61.
      const float want =
          n < 4 ? corner[n][col] : (corner[edge[n - 4][0]][col] + corner[edge[n - 4][1]][col]) / 2;
      EXPECT_FLOAT_EQ(r->resp_value[c], want) << "node " << n << " value " << c;
    }
  }
  // The displacement listing: nodes 1, 2, 3, 9 and 10, the rest zero without real values.
  Mrp d;
  read_mrp(im.out + "_disp_res.mrp", &d);
  EXPECT_EQ(d.m->extrapolate, 0);
  for (int n = 0; n < 10; ++n)
    EXPECT_EQ(d.resp(n)->real_resp, n < 3 || n >= 8 ? 1 : 0) << n;
  EXPECT_FLOAT_EQ(d.resp(1)->resp_value[1], -0.021f);
}

// ---------------------------------------------------------------------------------------------
// Material files.

MatTemp
table(int id, const char *label, std::vector<double> t, std::vector<double> v)
{
  // The label still points to the caller's string, so it must not be freed, and the cast only
  // serves the non-const field. temp and data are allocated here and stay with the test, which
  // frees them after writing. The length is taken from t, so v needs as many values.
  MatTemp m{id, const_cast<char *>(label), static_cast<int>(t.size()), nullptr, nullptr};
  m.temp = static_cast<double *>(utl_calloc(t.size(), sizeof(double)));
  m.data = static_cast<double *>(utl_calloc(v.size(), sizeof(double)));
  std::copy(t.begin(), t.end(), m.temp);
  std::copy(v.begin(), v.end(), m.data);
  return m;
}

TEST(TrnAnsysConvert, MaterialTablesAreCompletedOverTheirTemperatures)
{
  TrnTempDir dir;
  // The two materials are written from one mixed list, picked out by their id. Material 3 gets the
  // temperatures 0, 50 and 100, where EX at 50 becomes 150. In material 8 the two 999999 entries
  // at 20 and 30 lie between 1 at 10 and 4 at 40, so they become 2 and 3.
  std::vector<MatTemp> t = {
      table(3, "EX", {0, 100}, {200, 100}),
      table(3, "NUXY", {50}, {0.3}),
      table(3, "XYZ", {0}, {1}), // a label the files do not carry
      table(8, "EY", {10, 20, 30, 40}, {1, 999999.0, 999999.0, 4}),
      table(8, "EX", {40}, {5}),
  };
  const int ids[2] = {3, 8};
  const std::string base = dir.path("m.cdb");
  testecho::Capture cap;
  ASSERT_EQ(write_materials(base.c_str(), ids, 2, t.data(), static_cast<int>(t.size())), 1);
  using Row = std::pair<std::string, std::vector<double>>;
  Material m3, m8;
  read_material(base + "_mat_3", &m3);
  read_material(base + "_mat_8", &m8);
  EXPECT_EQ(m3.head, "Material:  3  ansys_mat_3  ISOLE");
  EXPECT_EQ(m3.rows,
            (std::vector<Row>{
                {"TEMP", {0, 50, 100}}, {"EX", {200, 150, 100}}, {"NUXY", {0.3, 0.3, 0.3}}}));
  // Values of 999999 are missing values, interpolated like any other.
  EXPECT_EQ(m8.head, "Material:  8  ansys_mat_8  ORTHOLE");
  EXPECT_EQ(m8.rows, (std::vector<Row>{
                         {"TEMP", {10, 20, 30, 40}}, {"EY", {1, 2, 3, 4}}, {"EX", {5, 5, 5, 5}}}));
  EXPECT_TRUE(contains(cap.text(), "Saving material 3 to file: " + base + "_mat_3\n"));
  // write_materials leaves the arrays to its caller, so they are released here, after the files
  // have been read and compared.
  for (MatTemp &m : t) {
    utl_free(m.temp);
    utl_free(m.data);
  }
}

// ---------------------------------------------------------------------------------------------
// Decks written by other programs, read where they lie; the material files and listings are
// named after a deck name in the test's own directory.

std::string
cdb_data(const char *name)
{
  return std::string(TRN_CDB_DATA) + "/" + name;
}

TEST(TrnAnsysConvert, DecksOfOtherPrograms)
{
  struct Case {
    const char *deck;
    int result, nodes, elems;
    // The result meshes keep the quadratic elements while the model handed back is linear. A
    // 20-node hexahedron is thus written as B20 but has code 8 in the model, and a 13-node pyramid
    // is P13 in the file and 5 in the model.
    std::vector<Mesh_type> written; // element types of the result meshes
    std::vector<int> linear;        // shape codes after the import
  } cases[] = {
      {"all_solid_cells.cdb", 1, 52, 4, {B20, W15, P13, T10}, {8, 6, 5, 4}},
      {"HexBeam.cdb", 1, 321, 40, std::vector<Mesh_type>(40, B20), std::vector<int>(40, 8)},
      {"hypermesh.cdb", 0, 0, 0, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.deck);
    if (!trn_file_exists(cdb_data(c.deck)))
      GTEST_SKIP() << "decks of other programs not found: " << cdb_data(c.deck);
    TrnTempDir dir;
    Imported im;
    const int fds = trn_open_fds();
    // The deck is opened where it lies but named as a file of the temporary directory. Material
    // files take their place and name from that, and listings are looked for there, so nothing is
    // written next to the original deck.
    import_file(cdb_data(c.deck), dir.path("out"), &im, {"NCOMP2"}, nullptr, dir.path("deck"));
    EXPECT_EQ(trn_open_fds(), fds);
    ASSERT_EQ(im.result, c.result) << im.log;
    // A deck of shell elements of type 181 alone is refused, with that type named in the log and
    // no file left in the directory.
    if (c.result == 0) {
      EXPECT_TRUE(contains(im.log, "(element types met: 181)")) << im.log;
      EXPECT_EQ(dir.files().size(), 0u);
      continue;
    }
    EXPECT_EQ(im.fem.num_node, c.nodes);
    ASSERT_EQ(im.fem.num_elem, c.elems);
    for (int e = 0; e < c.elems; ++e) {
      const ElemInfo &el = im.fem.elem_info[e];
      EXPECT_EQ(el.type, c.linear[static_cast<size_t>(e)]);
      // Every corner is a node of the deck, and no two corners of an element are one node.
      std::vector<int> n(el.n, el.n + el.ncnt);
      std::sort(n.begin(), n.end());
      EXPECT_EQ(std::unique(n.begin(), n.end()), n.end()) << "element " << el.num;
      for (int k : n)
        EXPECT_EQ(im.fem.node_info[k].used, 1);
    }
    Mrp f;
    read_mrp(im.out + "_force_bc.mrp", &f);
    ASSERT_EQ(f.m->num_elems, c.elems);
    EXPECT_EQ(f.m->num_nodes, c.nodes);
    for (int e = 0; e < c.elems; ++e)
      EXPECT_EQ(f.m->elem_info[e].elem_type, c.written[static_cast<size_t>(e)]);
    Conn c3;
    read_conn(im.out + "_3d.conn", &c3);
    EXPECT_EQ(c3.elems.size(), static_cast<size_t>(c.elems));
  }
}

TEST(TrnAnsysConvert, CantileverBeamReadsWhole)
{
  const std::string deck = cdb_data("HexBeam.cdb");
  if (!trn_file_exists(deck))
    GTEST_SKIP() << "decks of other programs not found: " << deck;
  TrnTempDir dir;
  Imported im;
  import_file(deck, dir.path("out"), &im, {"NCOMP2"}, nullptr, dir.path("beam.cdb"));
  ASSERT_EQ(im.result, 1) << im.log;
  // Node 321, the corners of the first element (its record lists 1 4 19 15 63 91 286 240
  // first), and the component's ranges expanded to 98 nodes.
  EXPECT_EQ(im.num(320), 321);
  EXPECT_DOUBLE_EQ(im.fem.node_info[320].x, 0.75);
  EXPECT_DOUBLE_EQ(im.fem.node_info[320].y, 0.5);
  EXPECT_DOUBLE_EQ(im.fem.node_info[320].z, 4.5);
  std::vector<int> corners;
  for (int k = 0; k < 8; ++k)
    corners.push_back(im.num(im.fem.elem_info[0].n[k]));
  // Sorted before the comparison, because the import may reorder an element's nodes to suit its
  // orientation. Which nodes are corners is certain, their order in the model is not.
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (std::vector<int>{1, 4, 15, 19, 63, 91, 240, 286}));
  EXPECT_EQ(im.fem.num_cm, 98);
  for (int k = 0; k < im.fem.num_cm; ++k)
    EXPECT_GE(im.fem.cm_id[k], 0);
  Material m;
  read_material(dir.path("beam.cdb_mat_1"), &m);
  using Row = std::pair<std::string, std::vector<double>>;
  EXPECT_EQ(m.rows,
            (std::vector<Row>{{"TEMP", {0}}, {"EX", {7e10}}, {"NUXY", {0.35}}, {"DENS", {2700}}}));
  EXPECT_FALSE(trn_file_exists(im.out + "_temperature.mrp"));
}

// ---------------------------------------------------------------------------------------------
// Decks built from the cantilever of another program by the edits a pre-processor makes: its
// nodes and elements read from the real deck, written back in the same formats.

struct BeamModel {
  std::vector<std::pair<int, std::array<double, 3>>> nodes; // number, coordinates
  std::vector<std::vector<int>> hexes;                      // 20 node numbers each
};

// The NBLOCK "(3i9,6e21.13e3)" and EBLOCK "(19i10)" records of the cantilever deck.
bool
read_beam(BeamModel *m)
{
  const std::string path = cdb_data("HexBeam.cdb");
  if (!trn_file_exists(path))
    return false;
  const std::vector<std::string> lines = trn_lines(trn_read_file(path));
  size_t i = 0;
  while (i < lines.size() && lines[i].rfind("NBLOCK", 0) != 0)
    ++i;
  // Skips the block's heading and its format line, then reads records until a line that begins
  // with N, the block's closing line.
  for (i += 2; i < lines.size() && lines[i][0] != 'N'; ++i) {
    std::array<double, 3> p{0, 0, 0};
    // Three fields of 9 columns come first, so coordinate k begins at column 27 + 21 * k. Trailing
    // zero coordinates may be left out of a record; a field beyond the end of the line keeps the 0
    // set above.
    for (size_t k = 0; k < 3 && 27 + 21 * k < lines[i].size(); ++k)
      p[k] = std::stod(lines[i].substr(27 + 21 * k, 21));
    m->nodes.emplace_back(std::stoi(lines[i].substr(0, 9)), p);
  }
  while (i < lines.size() && lines[i].rfind("EBLOCK", 0) != 0)
    ++i;
  // Each hexahedron takes two lines, hence the step of 2. The first has 11 attributes followed by
  // 8 nodes in fields 11 to 18, the second the other 12 nodes. A first field of -1 ends the block.
  for (i += 2; i + 1 < lines.size() && std::stoi(lines[i].substr(0, 10)) != -1; i += 2) {
    std::vector<int> n;
    for (size_t k = 11; k < 19; ++k)
      n.push_back(std::stoi(lines[i].substr(10 * k, 10)));
    for (size_t k = 0; k < 12; ++k)
      n.push_back(std::stoi(lines[i + 1].substr(10 * k, 10)));
    m->hexes.push_back(n);
  }
  // Answers false when the counts differ from 321 nodes and 40 elements. The callers then skip, as
  // their expected numbers hold for this very mesh.
  return m->nodes.size() == 321 && m->hexes.size() == 40;
}

struct DeckElem {
  int type_num; // ET number
  int num;
  std::vector<int> nodes;
};

std::string
i10(int v)
{
  char b[16];
  std::snprintf(b, sizeof b, "%10d", v);
  return b;
}

// A deck in the cantilever deck's own formats; numoff 0 writes no NUMOFF,NODE line.
std::string
beam_deck(const std::vector<std::pair<int, int>> &types,
          const std::vector<std::pair<int, std::array<double, 3>>> &nodes,
          const std::vector<DeckElem> &elems,
          int numoff)
{
  std::string d = "/COM,ANSYS RELEASE 2019 R2           BUILD 19.4      UP20190416       13:35:55\n"
                  "/PREP7\n";
  if (numoff > 0)
    d += "NUMOFF,NODE," + i10(numoff) + "\n";
  for (const auto &[num, type] : types)
    d += "ET," + i10(num) + "," + std::to_string(type) + "\n";
  d += "NBLOCK,6,SOLID," + i10(numoff) + "," + i10(static_cast<int>(nodes.size())) +
       "\n(3i9,6e21.13e3)\n";
  for (const auto &[num, p] : nodes) {
    char b[128];
    std::snprintf(b, sizeof b, "%9d%9d%9d%21.13E%21.13E%21.13E\n", num, 0, 0, p[0], p[1], p[2]);
    d += b;
  }
  d += "N,R5.3,LOC,       -1,\nEBLOCK,19,SOLID," + i10(static_cast<int>(elems.size())) +
       "\n(19i10)\n";
  for (const DeckElem &e : elems) {
    const int n = static_cast<int>(e.nodes.size());
    // The eleven attributes that precede the nodes in a record. The second is the ET number, which
    // selects the element type, the ninth the node count and the eleventh the element number.
    for (int v : {1, e.type_num, 1, 1, 0, 0, 0, 0, n, 0, e.num})
      d += i10(v);
    for (int k = 0; k < n; ++k) {
      // After 11 attributes and 8 nodes the 19 fields of the line are used up, so a ninth node
      // starts a new line. An element of exactly eight nodes gets no second line, since the break
      // comes before node 8 and not after node 7.
      if (k == 8)
        d += "\n";
      d += i10(e.nodes[static_cast<size_t>(k)]);
    }
    d += "\n";
  }
  d += "        -1\nMPTEMP,R5.0, 1, 1,  0.00000000    ,\n"
       "MPDATA,R5.0, 1,EX  ,       1, 1, 7.000000000E+10,\nFINISH\n";
  return d;
}

// The hexahedra of the cantilever as 20-node elements of ET 1.
std::vector<DeckElem>
beam_hexes(const BeamModel &m)
{
  std::vector<DeckElem> e;
  for (size_t h = 0; h < m.hexes.size(); ++h)
    e.push_back({1, static_cast<int>(h) + 1, m.hexes[h]});
  return e;
}

// The first hexahedra split into five 10-node tetrahedra each: the mid-side nodes of the
// hexahedron's edges, new nodes at the middle of the face and body diagonals.
void
beam_tets(const BeamModel &m, size_t hexes, BeamModel *out, std::vector<DeckElem> *tets)
{
  // Four tetrahedra cut off the corners 0, 2, 5 and 7 and the fifth, {1, 3, 4, 6}, is what remains
  // in the middle. Its six edges are one diagonal on each face of the hexahedron, and these are
  // the edges for which no mid-side node exists yet.
  static constexpr int kTets[5][4] = {
      {0, 1, 3, 4}, {1, 2, 3, 6}, {1, 4, 5, 6}, {3, 4, 6, 7}, {1, 3, 4, 6}};
  // Hexahedron edges (corner positions) to the position of their mid-side node.
  static constexpr int kEdges[12][3] = {{0, 1, 8},  {1, 2, 9},  {2, 3, 10}, {3, 0, 11},
                                        {4, 5, 12}, {5, 6, 13}, {6, 7, 14}, {7, 4, 15},
                                        {0, 4, 16}, {1, 5, 17}, {2, 6, 18}, {3, 7, 19}};
  static constexpr int kTetEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  *out = m;
  std::map<int, std::array<double, 3>> xyz(m.nodes.begin(), m.nodes.end());
  // New nodes are remembered by the pair of corner numbers, the smaller first, so tetrahedra that
  // share a diagonal also share its middle node, whichever way round they name the edge.
  std::map<std::pair<int, int>, int> middle;
  // New node numbers begin well above the 321 of the cantilever, so they cannot meet an existing
  // one.
  int next = 1000;
  for (size_t h = 0; h < hexes; ++h) {
    const std::vector<int> &n = m.hexes[h];
    for (const auto &t : kTets) {
      DeckElem e{1, static_cast<int>(tets->size()) + 1, {}};
      for (int c : t)
        e.nodes.push_back(n[static_cast<size_t>(c)]);
      for (const auto &te : kTetEdges) {
        const int a = t[te[0]], b = t[te[1]];
        int mid = 0;
        // Looks for the edge among the hexahedron's twelve in either direction and takes its
        // mid-side node. For corners 1 and 0 that is the node at position 8. If mid stays 0, the
        // edge is a diagonal and needs a node of its own.
        for (const auto &he : kEdges)
          if ((he[0] == a && he[1] == b) || (he[0] == b && he[1] == a))
            mid = n[static_cast<size_t>(he[2])];
        if (mid == 0) {
          const int na = n[static_cast<size_t>(a)], nb = n[static_cast<size_t>(b)];
          const auto key = std::minmax(na, nb);
          auto it = middle.find(key);
          if (it == middle.end()) {
            std::array<double, 3> p{};
            for (int k = 0; k < 3; ++k)
              p[static_cast<size_t>(k)] =
                  (xyz[na][static_cast<size_t>(k)] + xyz[nb][static_cast<size_t>(k)]) / 2;
            out->nodes.emplace_back(next, p);
            // The number is used for the new node record first and stepped only here, so the
            // record and the map entry agree.
            it = middle.emplace(key, next++).first;
          }
          mid = it->second;
        }
        e.nodes.push_back(mid);
      }
      tets->push_back(e);
    }
  }
}

// Writes a deck into a directory of its own and imports it at once. The component name NONE is one
// the built decks do not carry. The directory stays until the object goes, so the side files can
// still be read through im.out.
struct BeamImport {
  TrnTempDir dir;
  Imported im;
  explicit BeamImport(const std::string &deck)
  {
    trn_write_file(dir.path("beam.cdb"), deck);
    import_file(dir.path("beam.cdb"), dir.path("out"), &im, {"NONE"});
  }
};

// Incomplete quadratic tetrahedra and tetrahedra of a quadratic type written with their
// corners only are read as linear tetrahedra, with one line giving how many.
TEST(TrnAnsysConvert, QuadraticTetrahedraWithoutMidsideNodesBecomeLinear)
{
  BeamModel m;
  if (!read_beam(&m))
    GTEST_SKIP() << "decks of other programs not found";
  BeamModel tm;
  std::vector<DeckElem> tets;
  beam_tets(m, 4, &tm, &tets);
  ASSERT_EQ(tets.size(), 20u);
  struct Case {
    const char *what;
    // A positive cut is the number of nodes taken from the end of the list: 10 - 6 = 4 corners for
    // the tetrahedra, 20 - 12 = 8 for the hexahedra. A value of -1 leaves the length alone and
    // sets the ninth node to 0 instead.
    int type, cut; // ANSYS type; nodes left out of every element, or of five
    bool five;
    int quadratic; // tetrahedra still quadratic when read (written as 10-node result meshes)
    const char *line;
  } cases[] = {
      {"187, five of them with 9 nodes", 187, 1, true, 15,
       "5 elements of quadratic types read as linear elements (5 with mid-side nodes missing, 0 "
       "written with their corners only)"},
      {"92, five with mid-side nodes 0", 92, -1, true, 15, "(5 with mid-side nodes missing"},
      {"187 with corners only", 187, 6, false, 0, "(0 with mid-side nodes missing, 20 written"},
      {"186 hexahedra with corners only", 186, 12, false, 0, "40 written with their corners only"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DeckElem> el = c.type == 186 ? beam_hexes(m) : tets;
    for (size_t i = 0; i < el.size(); ++i) {
      // Picks the elements 1, 5, 9, 13 and 17 of the twenty, which are the five that the expected
      // log line counts.
      if (c.five && i % 4 != 1)
        continue;
      if (c.cut > 0)
        el[i].nodes.resize(el[i].nodes.size() - static_cast<size_t>(c.cut));
      else
        el[i].nodes[8] = 0;
    }
    const auto &nodes = c.type == 186 ? m.nodes : tm.nodes;
    BeamImport b(beam_deck({{1, c.type}}, nodes, el, 0));
    const Imported &im = b.im;
    ASSERT_EQ(im.result, 1) << im.log;
    EXPECT_TRUE(contains(im.log, c.line)) << im.log;
    // The table holds all nodes of the deck, including the mid-side nodes that no element uses any
    // more after the cut.
    EXPECT_EQ(im.fem.num_node, static_cast<int>(nodes.size()));
    ASSERT_EQ(im.fem.num_elem, static_cast<int>(el.size()));
    const int corners = c.type == 186 ? 8 : 4;
    for (int e = 0; e < im.fem.num_elem; ++e) {
      const ElemInfo &got = im.fem.elem_info[e];
      // In the model every element is linear, whether it was complete or not. The difference shows
      // only in the result mesh, where the tetrahedra that kept ten nodes are still T10: 15 of 20
      // when five are cut.
      EXPECT_EQ(got.type, corners);
      std::vector<int> have, want(el[static_cast<size_t>(e)].nodes.begin(),
                                  el[static_cast<size_t>(e)].nodes.begin() + corners);
      for (int k = 0; k < corners; ++k)
        have.push_back(im.num(got.n[k]));
      std::sort(have.begin(), have.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(have, want) << "element " << got.num;
    }
    Mrp f;
    read_mrp(im.out + "_force_bc.mrp", &f);
    int t10 = 0;
    for (int e = 0; e < f.m->num_elems; ++e)
      t10 += f.m->elem_info[e].elem_type == T10;
    EXPECT_EQ(t10, c.quadratic);
  }
}

// The node table holds the deck's nodes: a declared count above them, numbers with gaps and a
// node record given twice add no entries.
TEST(TrnAnsysConvert, NodeCountIsThatOfTheDecksNodes)
{
  BeamModel m;
  if (!read_beam(&m))
    GTEST_SKIP() << "decks of other programs not found";
  // Numbers above 100 moved up by 357 (the largest becomes 678), in nodes and elements alike.
  auto moved = [](int n) { return n > 100 ? n + 357 : n; };
  BeamModel gaps = m;
  for (auto &[num, p] : gaps.nodes)
    num = moved(num);
  for (auto &h : gaps.hexes)
    for (int &n : h)
      n = moved(n);
  BeamModel twice = m;
  // Puts a second record of the same node right behind the first, so the deck has 322 records for
  // 321 nodes, with the same coordinates in both.
  twice.nodes.insert(twice.nodes.begin() + 200, twice.nodes[199]);
  struct Case {
    const char *what;
    const BeamModel &model;
    int numoff;
    const char *line;
  } cases[] = {
      {"numbers up to 678, declared", gaps, 678, ""},
      {"numbers up to 678, not declared", gaps, 0, ""},
      {"node 200 twice", twice, 321,
       "1 node records repeat a node number given before: the last record of each holds"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BeamImport b(beam_deck({{1, 186}}, c.model.nodes, beam_hexes(c.model), c.numoff));
    const Imported &im = b.im;
    ASSERT_EQ(im.result, 1) << im.log;
    EXPECT_TRUE(contains(im.log, c.line)) << im.log;
    ASSERT_EQ(im.fem.num_node, 321);
    std::set<int> numbers;
    for (int i = 0; i < im.fem.num_node; ++i) {
      numbers.insert(im.num(i));
      EXPECT_EQ(im.fem.node_info[i].used, 1) << i;
    }
    EXPECT_EQ(numbers.size(), 321u);
    // The largest number is 321 in the model with the repeated node and 321 + 357 = 678 in the two
    // with gaps. Together with the size of the set, this shows that the table holds the deck's own
    // numbers, each once.
    EXPECT_EQ(*numbers.rbegin(), c.numoff == 321 ? 321 : 678);
    EXPECT_EQ(im.fem.num_elem, 40);
    Mrp f;
    read_mrp(im.out + "_force_bc.mrp", &f);
    EXPECT_EQ(f.m->num_nodes, 321);
    Conn c3;
    read_conn(im.out + "_3d.conn", &c3);
    EXPECT_EQ(c3.head[1], 321);
    // The bound on the ids is 321 even where deck numbers go up to 678, because the file holds
    // table indices.
    EXPECT_EQ(c3.head[2], 321);
  }
}

// Elements of an untranslated type are dropped with one warning per type; a deck left with no
// solid is refused naming the types it holds.
TEST(TrnAnsysConvert, UntranslatedTypesAreDroppedOrRefuseTheDeck)
{
  BeamModel m;
  if (!read_beam(&m))
    GTEST_SKIP() << "decks of other programs not found";
  // The thermal brick (type 70) of the hexahedra's corners, and nine surface quadrilaterals of
  // type 152 on the bottom faces of the first nine.
  std::vector<DeckElem> thermal, mixed = beam_hexes(m);
  for (size_t h = 0; h < m.hexes.size(); ++h)
    thermal.push_back(
        {1, static_cast<int>(h) + 1, std::vector<int>(m.hexes[h].begin(), m.hexes[h].begin() + 8)});
  for (int q = 0; q < 9; ++q)
    thermal.push_back({2, 100 + q,
                       std::vector<int>(m.hexes[static_cast<size_t>(q)].begin(),
                                        m.hexes[static_cast<size_t>(q)].begin() + 4)});
  for (size_t h = 0; h < 5; ++h)
    mixed[h] = {2, mixed[h].num, thermal[h].nodes};
  {
    BeamImport b(beam_deck({{1, 70}, {2, 152}}, m.nodes, thermal, 321));
    EXPECT_EQ(b.im.result, 0);
    EXPECT_TRUE(contains(b.im.log, "no solid element of the deck can be translated (element "
                                   "types met: 70, 152): nothing imported"))
        << b.im.log;
    EXPECT_EQ(b.im.fem.node_info, nullptr);
    EXPECT_EQ(b.dir.files(), std::vector<std::string>{"beam.cdb"});
  }
  BeamImport b(beam_deck({{1, 186}, {2, 70}}, m.nodes, mixed, 321));
  ASSERT_EQ(b.im.result, 1) << b.im.log;
  EXPECT_TRUE(contains(b.im.log, "WARNING: 5 elements of type 70 not translated: dropped\n"))
      << b.im.log;
  // The single warning with the count takes the place of a message for each element, so the
  // shorter wording that check_element_type echoes must not appear here.
  EXPECT_FALSE(contains(b.im.log, "Element type 70 not translated")) << b.im.log;
  EXPECT_EQ(b.im.fem.num_elem, 35);
  EXPECT_EQ(b.im.fem.elem_info[0].num, 6);
}

// The deck's directory is only read: every side file, the material files among them, goes
// to the directory of the output prefix.
TEST(TrnAnsysConvert, ReadOnlyDeckDirectoryIsLeftAsItWas)
{
  const std::string deck = cdb_data("HexBeam.cdb");
  if (!trn_file_exists(deck))
    GTEST_SKIP() << "decks of other programs not found: " << deck;
  TrnTempDir in, out;
  trn_write_file(in.path("beam.cdb"), trn_read_file(deck));
  // Write permission is taken away only after the deck is in place. The listing that follows is
  // the state which the import must leave unchanged.
  ASSERT_EQ(chmod(in.path("").c_str(), 0555), 0);
  const std::vector<std::string> before = in.files();
  // A directory without write permission stops every user but the superuser: run as root,
  // the import first runs once more as an unprivileged user, for whom a write there fails.
  if (geteuid() == 0) {
    // The child runs as another user, who could otherwise not create files in the output
    // directory.
    ASSERT_EQ(chmod(out.path("").c_str(), 0777), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group is changed first: once the user id is no longer that of the superuser, the
      // process has lost the right to change its group.
      if (setgid(65534) != 0 || setuid(65534) != 0)
        _exit(2);
      FILE *fp = std::fopen(in.path("beam.cdb").c_str(), "r");
      if (!fp)
        _exit(2); // the temporary directory is not open to that user: the listings below hold
      FEMData fem{};
      const char *names[] = {"NCOMP2"};
      const int ok = Trn_ReadAnsysCdb(fp, in.path("beam.cdb").c_str(), &fem, 1, names, 0, nullptr,
                                      out.path("user_vdx").c_str());
      // The child leaves by _exit, so it does not run the destructors and exit handlers inherited
      // from the parent, which still needs its temporary directories. Code 0 means imported, 1
      // means the import failed, and 2 that the child could not get as far as the import.
      _exit(ok == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "the import failed as an unprivileged user";
    // Takes away what the child's run wrote, so that the listing of the output directory below
    // shows the files of the second run alone.
    for (const std::string &f : out.files())
      std::remove(out.path(f).c_str());
  }
  Imported im;
  import_file(in.path("beam.cdb"), out.path("run_vdx"), &im, {"NCOMP2"});
  // Restores the permissions before the next assertion, which may end the test. Files in a
  // directory without write permission could not be removed by an ordinary user.
  chmod(in.path("").c_str(), 0700);
  ASSERT_EQ(im.result, 1) << im.log;
  EXPECT_EQ(in.files(), before);
  EXPECT_EQ(out.files(), (std::vector<std::string>{"beam.cdb_mat_1", "run_vdx_2d.conn",
                                                   "run_vdx_3d.conn", "run_vdx_force_bc.mrp"}));
  EXPECT_TRUE(contains(im.log, "Saving material 1 to file: " + out.path("beam.cdb_mat_1")))
      << im.log;
  Material mat;
  read_material(out.path("beam.cdb_mat_1"), &mat);
  EXPECT_EQ(mat.head, "Material:  1  ansys_mat_1  ISOLE");
}

// The cantilevers of another program go through the deck writer of this system and come
// back with their nodes, elements, constraints and forces.
TEST(TrnAnsysConvert, CantileversRoundTripThroughTheDeckWriter)
{
  TrnTempDir dir;
  for (const TrnCantilever &c : kTrnCantilevers) {
    SCOPED_TRACE(c.deck);
    TrnAbqMesh m;
    std::string why;
    if (!trn_cantilever_mesh(c, &m, &why))
      GTEST_SKIP() << why;
    ASSERT_GT(m.elems.size(), 0u);
    const int nn = static_cast<int>(c.map.size());
    const std::map<int, int> index = trn_node_positions(m);
    // Fixed at the low end of the longest axis, pulled down at the high end.
    int axis = 0;
    double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
    for (const auto &p : m.xyz)
      for (int a = 0; a < 3; ++a)
        lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
    // Picks the axis with the largest extent; on a tie the lower axis stays, as only a strictly
    // greater extent replaces it.
    for (int a = 1; a < 3; ++a)
      if (hi[a] - lo[a] > hi[axis] - lo[axis])
        axis = a;
    std::vector<int> fixed, loaded;
    for (size_t i = 0; i < m.xyz.size(); ++i) {
      // Exact comparison is right here, because lo and hi are copies of coordinates from this same
      // list. Both index lists are filled in ascending order, which binary_search on the fixed
      // nodes relies on later.
      if (m.xyz[i][axis] == lo[axis])
        fixed.push_back(static_cast<int>(i));
      if (m.xyz[i][axis] == hi[axis])
        loaded.push_back(static_cast<int>(i));
    }
    std::string extra = "#DBC\nD " + std::to_string(3 * fixed.size()) + "\n";
    for (int i : fixed)
      for (const char *comp : {"x", "y", "z"})
        extra += std::to_string(i) + " " + comp + " 0.000000\n";
    extra += "#FBC\nF " + std::to_string(loaded.size()) + "\n";
    // Every loaded node gets a different force: -1 for the first, -2 for the second and so on.
    // Forces that came back on the wrong nodes would therefore not compare equal.
    for (size_t k = 0; k < loaded.size(); ++k)
      extra +=
          std::to_string(loaded[k]) + " z " + std::to_string(-1.0 - static_cast<double>(k)) + "\n";
    trn_write_file(dir.path("beam.fem"), trn_fem_of_mesh(m, c, extra));
    const std::string cdb = dir.path("beam.cdb");
    {
      testecho::Capture cap;
      ASSERT_EQ(ans_convert_fem_cdb(1, dir.path("beam.fem").c_str(), 0, "", 1, cdb.c_str(), 0, -1),
                1);
    }
    Imported im;
    import_file(cdb, dir.path("out"), &im);
    ASSERT_EQ(im.result, 1) << im.log;

    ASSERT_EQ(im.fem.num_node, static_cast<int>(m.xyz.size()));
    for (int i = 0; i < im.fem.num_node; ++i) {
      // The neutral file counts nodes from 0 and the deck from 1. Position i is thus written as
      // number i + 1 and comes back at index i, so positions in m can be used directly as indices
      // below.
      EXPECT_EQ(im.num(i), i + 1);
      EXPECT_NEAR(im.fem.node_info[i].x, m.xyz[static_cast<size_t>(i)][0], 1e-6);
      EXPECT_NEAR(im.fem.node_info[i].z, m.xyz[static_cast<size_t>(i)][2], 1e-6);
    }
    // Linear elements on the corners of the source elements.
    ASSERT_EQ(im.fem.num_elem, static_cast<int>(m.elems.size()));
    const int corners = nn == 10 ? 4 : 8;
    for (int e = 0; e < im.fem.num_elem; ++e) {
      const ElemInfo &el = im.fem.elem_info[e];
      ASSERT_EQ(el.type, corners);
      EXPECT_EQ(el.mat, im.fem.mat_id);
      // Compared as sorted sets of corners, since the trip through both converters may change the
      // node order but not which nodes are the corners. For ten-node elements these are the first
      // 4 nodes of the source, otherwise the first 8.
      std::vector<int> got(el.n, el.n + corners), want;
      for (int k = 0; k < corners; ++k)
        want.push_back(index.at(m.elems[static_cast<size_t>(e)][static_cast<size_t>(k)]));
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      ASSERT_EQ(got, want) << "element " << e;
    }
    Mrp bc, f;
    read_mrp(im.out + "_disp_bc.mrp", &bc);
    read_mrp(im.out + "_force_bc.mrp", &f);
    for (int i = 0; i < im.fem.num_node; ++i) {
      const bool is_fixed = std::binary_search(fixed.begin(), fixed.end(), i);
      EXPECT_EQ(bc.resp(i)->real_resp, is_fixed ? 1 : 0) << i;
      const auto at = std::find(loaded.begin(), loaded.end(), i);
      EXPECT_EQ(f.resp(i)->real_resp, at != loaded.end() ? 1 : 0) << i;
      // The position in the list of loaded nodes gives the expected force: the third loaded node
      // has k = 2 and must read -3. Nodes that carry no load read 0 and have real_resp 0.
      EXPECT_FLOAT_EQ(f.resp(i)->resp_value[2],
                      at != loaded.end() ? -1.0f - static_cast<float>(at - loaded.begin()) : 0);
    }
  }
}

} // namespace
