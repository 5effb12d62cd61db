// Side files of an ANSYS import: result meshes of loads and results, the displacement and
// stress listings beside the deck, and the material files.
#include "Trn/Trn.h"
#include "Trn/Trn_AnsysIo.h"
#include "Trn/Trn_Vect.h"
#include "Trn/trn_ansys_int.h"
#include "Trn/trn_int.h"
#include "Utl/hash.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Result-mesh type code and node order (flavour 1, other flavour) of each shape code.
struct MrpLayout {
  int shape, code, count;
  // order[f][k] is the position in the element's own node list of the k-th node written. Rows
  // shorter than 20 are filled up with zeros, so reading must stop at count.
  int order[2][20];
};

// The quadratic rows mix corners with mid-side nodes. The 10-node row for flavour 1 walks round
// the base as 0 4 1 5 2 6, where 4 lies between corners 0 and 1, then gives the rising mid-side
// nodes 7 8 9 and ends with the top corner 3.
constexpr MrpLayout kLayouts[] = {
    {4, 18, 4, {{0, 1, 2, 3}, {0, 2, 1, 3}}},
    {5, 15, 5, {{0, 3, 2, 1, 4}, {0, 1, 2, 3, 4}}},
    {6, 12, 6, {{0, 2, 1, 3, 5, 4}, {0, 1, 2, 3, 4, 5}}},
    {8, 9, 8, {{0, 3, 2, 1, 4, 7, 6, 5}, {0, 1, 2, 3, 4, 5, 6, 7}}},
    {10, 19, 10, {{0, 4, 1, 5, 2, 6, 7, 8, 9, 3}, {0, 6, 2, 5, 1, 4, 7, 9, 8, 3}}},
    {13,
     16,
     13,
     {{0, 8, 3, 7, 2, 6, 1, 5, 9, 12, 11, 10, 4}, {0, 5, 1, 6, 2, 7, 3, 8, 9, 10, 11, 12, 4}}},
    {15,
     13,
     15,
     {{0, 8, 2, 7, 1, 6, 12, 14, 13, 3, 11, 5, 10, 4, 9},
      {0, 6, 1, 7, 2, 8, 12, 13, 14, 3, 9, 4, 10, 5, 11}}},
    {20,
     10,
     20,
     {{0, 11, 3, 10, 2, 9, 1, 8, 16, 19, 18, 17, 4, 15, 7, 14, 6, 13, 5, 12},
      {0, 8, 1, 9, 2, 10, 3, 11, 16, 17, 18, 19, 4, 12, 5, 13, 6, 14, 7, 15}}},
    // Shells and surface elements: triangle and quadrilateral in their stored order.
    {1, 2, 3, {{0, 1, 2}, {0, 1, 2}}},
    {2, 3, 4, {{0, 1, 2, 3}, {0, 1, 2, 3}}},
};

const MrpLayout *
layout_of(int shape)
{
  for (const MrpLayout &l : kLayouts)
    if (l.shape == shape)
      return &l;
  return nullptr;
}

bool
nodes_in_table(const ElemInfo &e, int count, int max_node, const NodeInfo *node_info)
{
  // The caller's layout decides how many positions are looked at. The range test must come before
  // the table lookup, since the node value is used as its index.
  for (int k = 0; k < count; ++k)
    if (e.n[k] < 0 || e.n[k] >= max_node || node_info[e.n[k]].node == -1)
      return false;
  return true;
}

} // namespace

int
save_MRP(const char *fname,
         const ElemInfo *elem_info,
         int max_elem,
         const NodeInfo *node_info,
         int max_node,
         int ndata,
         const FEMDataInfo *data,
         const int *data_codes,
         int extrapolate)
{
  // The loops further down read data[r].data up to this count, so it is limited before anything
  // uses it.
  ndata = std::clamp(ndata, 0, 6);
  // Only elements of a known shape whose nodes are filled node entries are written, and the
  // counts say exactly what follows.
  std::vector<char> written(static_cast<size_t>(std::max(max_elem, 0)), 0);
  int elems = 0, nodes = 0;
  // The choice is made once and remembered in written, because the header with the counts goes out
  // before the element lines. An element refused here is reported and then skipped by the writing
  // loop.
  for (int r = 0; r < max_elem; ++r) {
    const MrpLayout *l = layout_of(elem_info[r].type);
    if (l && nodes_in_table(elem_info[r], l->count, max_node, node_info)) {
      written[static_cast<size_t>(r)] = 1;
      ++elems;
    } else {
      utl_echo_printf("ERROR: element with type (%d)\n", elem_info[r].type);
    }
  }
  for (int i = 0; i < max_node; ++i)
    nodes += node_info[i].node != -1;

  TrnOutFile out;
  if (!trn_out_open(fname, &out)) {
    utl_echo_printf("Error opening file %s\n", fname ? fname : "");
    return 0;
  }
  FILE *fp = out.fp;
  std::fprintf(fp, "%%+ ansys nodal values\n");
  std::fprintf(fp, "%d %d %d %d %d %d\n", elems, nodes, ndata, 0, 0, extrapolate);
  for (int r = 0; r < max_elem; ++r) {
    if (!written[static_cast<size_t>(r)])
      continue;
    const ElemInfo &e = elem_info[r];
    const MrpLayout *l = layout_of(e.type);
    // Any flavour but 1 takes the second row. For triangles and quadrilaterals both rows are
    // equal, so an unset flavour does no harm there.
    const int f = e.flavor == 1 ? 0 : 1;
    // The element number is the table position plus one, not e.num. A skipped element leaves a
    // gap: if the second of three is refused, the numbers are 1 and 3.
    std::fprintf(fp, "%d %d %d %d", r + 1, e.mat, l->code, l->count);
    for (int k = 0; k < l->count; ++k)
      std::fprintf(fp, " %d", e.n[l->order[f][k]]);
    std::fputc('\n', fp);
  }
  for (int i = 0; i < max_node; ++i)
    if (node_info[i].node != -1)
      std::fprintf(fp, "%d  %.9g  %.9g  %.9g\n", i, node_info[i].x, node_info[i].y, node_info[i].z);
  for (int k = 0; k < ndata; ++k)
    std::fprintf(fp, "%d  ", data_codes[k]);
  std::fputc('\n', fp);
  for (int r = 0; r < max_node; ++r) {
    if (node_info[r].node == -1)
      continue;
    // A node without a result still gets a record, marked 0 and numbered by its index, so that the
    // number of records matches the node count in the header. Its values are printed as they stand
    // in data.
    if (data[r].node != -1)
      std::fprintf(fp, "%d  %d\n", data[r].node, 1);
    else
      std::fprintf(fp, "%d  %d\n", r, 0);
    for (int k = 0; k < ndata; ++k)
      std::fprintf(fp, "%lg  ", data[r].data[k]);
    std::fputc('\n', fp);
  }
  if (!trn_out_commit(&out)) {
    utl_echo_printf("Error writing file %s\n", fname);
    return 0;
  }
  return 1;
}

int
save_sfe_MRP(
    const char *fname, const NodeInfo *node_info, int max_node, const SfeInfo *sfe, int sfe_cnt)
{
  // Faces whose nodes are all filled node entries; their nodes in order of first appearance.
  std::vector<int> faces, nodes;
  HashTable seen = NewHashTable();
  for (int i = 0; i < sfe_cnt; ++i) {
    const SfeInfo &s = sfe[i];
    bool ok = s.num_node == 3 || s.num_node == 4;
    // The loop ends at the first node that fails, and the range is tested before the table is
    // indexed. A face with any other number of nodes than 3 or 4 does not enter it.
    for (int j = 0; ok && j < s.num_node; ++j)
      ok = s.node[j] >= 0 && s.node[j] < max_node && node_info[s.node[j]].node != -1;
    if (!ok) {
      utl_echo_printf("face pressure %d of element %d has no face nodes: not written\n", i + 1,
                      s.elem);
      continue;
    }
    faces.push_back(i);
    for (int j = 0; j < s.num_node; ++j) {
      // The hash table serves as a set: a node is new when inserting it raises cur_num. The first
      // face to use a node thus fixes its place in the list, and a node shared by several faces is
      // written once.
      const int before = seen->cur_num;
      HashInsert(seen, s.node[j]);
      if (seen->cur_num != before)
        nodes.push_back(s.node[j]);
    }
  }
  HashFree(seen);

  TrnOutFile out;
  if (!trn_out_open(fname, &out)) {
    utl_echo_printf("Error opening file %s\n", fname ? fname : "");
    return 0;
  }
  FILE *fp = out.fp;
  std::fprintf(fp, "%%+ element surface pressure\n");
  std::fprintf(fp, "%d %d %d %d %d %d\n", static_cast<int>(faces.size()),
               static_cast<int>(nodes.size()), 0, 1, 0, 0);
  // Faces are numbered from 1 in the order of the faces list, without gaps for the ones refused.
  // The pressure records below use the same numbering, so both loops must walk the list alike.
  for (size_t i = 0; i < faces.size(); ++i) {
    const SfeInfo &s = sfe[faces[i]];
    // The codes 2 and 3 are those that kLayouts gives to the triangle and the quadrilateral.
    std::fprintf(fp, "%d %d %d %d", static_cast<int>(i) + 1, 0, s.num_node == 3 ? 2 : 3,
                 s.num_node);
    for (int j = 0; j < s.num_node; ++j)
      std::fprintf(fp, " %d", s.node[j]);
    std::fputc('\n', fp);
  }
  for (int n : nodes)
    std::fprintf(fp, "%d %16.9g %16.9g %16.9g\n", n, node_info[n].x, node_info[n].y,
                 node_info[n].z);
  std::fprintf(fp, "7\n");
  for (size_t i = 0; i < faces.size(); ++i) {
    const SfeInfo &s = sfe[faces[i]];
    std::fprintf(fp, "%d  %d  %d\n", static_cast<int>(i) + 1, s.num_node, 1);
    // One pressure per face node, in the same order as the nodes of the face line above.
    for (int j = 0; j < s.num_node; ++j)
      std::fprintf(fp, "%16.9g ", s.pres[j]);
    std::fputc('\n', fp);
  }
  if (!trn_out_commit(&out)) {
    utl_echo_printf("Error writing file %s\n", fname);
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Listings beside the deck.

void
trn_separate_negatives(const char *line, char *out)
{
  int k = 0;
  for (int i = 0; line[i]; ++i) {
    // A minus sign right after a digit starts a new value, so 0.5-1.25 becomes 0.5 -1.25. In
    // 1.0E-03 the sign follows a letter and is left alone. The text can grow by up to one blank
    // per character, so out needs nearly twice the length of line and must not overlap it.
    if (i >= 2 && line[i] == '-' && std::isdigit(static_cast<unsigned char>(line[i - 1])))
      out[k++] = ' ';
    out[k++] = line[i];
  }
  out[k] = '\0';
}

namespace {

// The listing base + ext, else base without its extension (cut at the last '.' after the
// last '/') + ext; null when neither opens. *path names the file opened.
FILE *
open_listing(const char *fbase, const char *ext, std::string *path)
{
  const std::string base = fbase ? fbase : "";
  *path = base + ext;
  // For the base run/part.cdb and .dsp this tries run/part.cdb.dsp, and further down run/part.dsp.
  if (FILE *fp = std::fopen(path->c_str(), "r"))
    return fp;
  const size_t slash = base.rfind('/');
  const size_t dot = base.rfind('.');
  const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  // A dot inside a directory name, as in a.b/part, or at the very start of the file name is not an
  // extension, so there is no second name to try.
  if (dot == std::string::npos || dot <= name_start)
    return nullptr;
  *path = base.substr(0, dot) + ext;
  return std::fopen(path->c_str(), "r");
}

// Holds what differs between the displacement and the stress listing, so that one scanner and one
// reader serve both. ext is the file suffix, what and listing go into messages, and values is the
// number of columns after the node number.
struct ListingKind {
  const char *ext, *what, *listing;
  int values;
  bool (*header)(const char *w0, const char *w1);
};

bool
dsp_header(const char *w0, const char *w1)
{
  // Both words must match exactly here, while the stress header below is matched by its first
  // letters.
  return !std::strcmp(w0, "NODE") && !std::strcmp(w1, "UX");
}

bool
str_header(const char *w0, const char *w1)
{
  return !std::strncmp(w0, "NODE", 4) && !std::strncmp(w1, "SX", 2);
}

constexpr ListingKind kDsp{".dsp", "displacement", "dsp", 3, dsp_header};
constexpr ListingKind kStr{".str", "stress", "str", 6, str_header};

bool
scan_values(const ListingKind &k, const char *line, int *num, float *v)
{
  // v must have room for six values even though displacements fill three. A short line gives a
  // smaller count and is refused, possibly after some values were stored.
  const int got = k.values == 3 ? std::sscanf(line, "%d %g %g %g", num, &v[0], &v[1], &v[2])
                                : std::sscanf(line, "%d %g %g %g %g %g %g", num, &v[0], &v[1],
                                              &v[2], &v[3], &v[4], &v[5]);
  return got == k.values + 1;
}

// One pass: take(num, values) for every data line of every block; *missing counts the breaks
// in the run of node numbers (see the loop), from -1.
template <class Take>
void
scan_listing(FILE *fp, const ListingKind &k, int *missing, Take take)
{
  char buf[TRN_LINE_MAX + 1];
  // Room for a blank before every character of the line plus the closing null, the most that
  // trn_separate_negatives could ask for.
  char fixed[2 * TRN_LINE_MAX + 2];
  int too_long = 0;
  bool in_block = false, after_data = false;
  int expected = 0, last = 0;
  *missing = -1;
  while (trn_read_line(fp, buf, &too_long)) {
    if (too_long)
      buf[0] = '\0';
    if (!in_block) {
      char w[2][TRN_LINE_MAX + 1];
      in_block = std::sscanf(buf, "%255s %255s", w[0], w[1]) == 2 && k.header(w[0], w[1]);
      continue;
    }
    int num = 0;
    float v[6] = {};
    bool ok = scan_values(k, buf, &num, v);
    if (!ok) {
      trn_separate_negatives(buf, fixed);
      ok = scan_values(k, fixed, &num, v);
    }
    // The line after a data line is expected to carry the next number.
    if (after_data) {
      // Take nodes 1, 2, 3, 7. At node 2 the expected number is 1, so the count goes from -1 to 0
      // and the run is aligned on 2. Node 3 matches, and node 7 against an expected 4 raises the
      // count to 1.
      ++expected;
      const int seen = ok ? num : last;
      if (seen != expected) {
        ++*missing;
        expected = seen;
      }
    }
    if (ok) {
      take(num, v);
      last = num;
      after_data = true;
      continue;
    }
    in_block = false;
    after_data = false;
  }
}

// Reads a listing into vals (max_node rows of k.values, by node index) and has (1 where a row
// was filled). 0 when there is none or it does not fit the deck.
int
read_listing(const char *fbase,
             const ListingKind &k,
             int max_node,
             HashTable node_hash,
             std::vector<float> *vals,
             std::vector<char> *has)
{
  std::string path;
  FILE *fp = open_listing(fbase, k.ext, &path);
  if (!fp)
    return 0;
  utl_echo_printf("Opening %s for %s results\n", path.c_str(), k.what);
  int largest = 0, missing = 0;
  // The first pass looks for the largest node number only, so a listing that does not fit the deck
  // is refused before vals and has are touched.
  scan_listing(fp, k, &missing, [&](int num, const float *) { largest = std::max(largest, num); });
  if (largest > max_node) {
    utl_echo_printf("Maximum node id's differ in .cdb and .%s files\n", k.listing);
    std::fclose(fp);
    return 0;
  }
  std::rewind(fp);
  // Sized for the whole node table and cleared; has tells a row of real zeros from a row that was
  // not listed.
  vals->assign(static_cast<size_t>(max_node) * static_cast<size_t>(k.values), 0.0f);
  has->assign(static_cast<size_t>(max_node), 0);
  // The scan sets missing back to -1 at its start, so the breaks of the first pass are not counted
  // twice.
  scan_listing(fp, k, &missing, [&](int num, const float *v) {
    // Listing numbers are deck node numbers and the hash table turns them into table indices. A
    // negative number is not looked up, and the index is tested before it addresses vals.
    const int idx = num >= 0 ? HashRetrieve(node_hash, num) : -1;
    if (idx < 0 || idx >= max_node)
      return; // not a node of the deck
    // A node listed twice keeps the values of its later line.
    std::copy(v, v + k.values, vals->begin() + static_cast<long>(idx) * k.values);
    (*has)[static_cast<size_t>(idx)] = 1;
  });
  std::fclose(fp);
  if (missing > 0)
    utl_echo_printf("Possibly (%d) missing %s values\n", missing, k.what);
  return 1;
}

// Mid-side positions of the quadratic layouts and the corners of their edges.
struct Edge {
  // The three numbers are positions in an element's node list, not node numbers: {6, 2, 0} in the
  // 10-node table says that position 6 lies between corners 2 and 0. They follow the layouts that
  // check_element_type produces, so the two must change together.
  int mid, a, b;
};
constexpr Edge kTet10[] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 0}, {7, 0, 3}, {8, 1, 3}, {9, 2, 3}};
constexpr Edge kPyr13[] = {{5, 0, 1}, {6, 1, 2},  {7, 2, 3},  {8, 3, 0},
                           {9, 0, 4}, {10, 1, 4}, {11, 2, 4}, {12, 3, 4}};
constexpr Edge kWedge15[] = {{6, 0, 1},  {7, 1, 2},  {8, 2, 0},  {9, 3, 4}, {10, 4, 5},
                             {11, 5, 3}, {12, 0, 3}, {13, 1, 4}, {14, 2, 5}};
constexpr Edge kHex20[] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 3, 0}, {12, 4, 5}, {13, 5, 6},
                           {14, 6, 7}, {15, 7, 4}, {16, 0, 4}, {17, 1, 5}, {18, 2, 6}, {19, 3, 7}};

template <size_t N>
std::pair<const Edge *, int>
edges(const Edge (&t)[N])
{
  return {t, static_cast<int>(N)};
}

std::pair<const Edge *, int>
midside_edges(int code)
{
  switch (code) {
  case 10:
    return edges(kTet10);
  case 13:
    return edges(kPyr13);
  case 15:
    return edges(kWedge15);
  case 20:
    return edges(kHex20);
  // Linear solids and shells have no mid-side nodes in these tables; the count 0 makes the
  // caller's loop do nothing.
  default:
    return {nullptr, 0};
  }
}

} // namespace

int
Trn_AnsysDisplacement(const char *fbase, int max_node, _HashTableRec *node_hash, DspInfo *dsp)
{
  std::vector<float> vals;
  std::vector<char> has;
  if (max_node <= 0 || !read_listing(fbase, kDsp, max_node, node_hash, &vals, &has))
    return 0;
  for (int i = 0; i < max_node; ++i) {
    // Entries without a listed value are not written to, so what the caller put into dsp
    // beforehand stays there.
    if (!has[static_cast<size_t>(i)])
      continue;
    dsp[i].node = i;
    for (int c = 0; c < 3; ++c) {
      dsp[i].set[c] = 1;
      dsp[i].disp[c] = vals[static_cast<size_t>(i) * 3 + static_cast<size_t>(c)];
    }
  }
  return 1;
}

int
Trn_AnsysStress(const char *fbase,
                int max_node,
                const NodeInfo *node_info,
                _HashTableRec *node_hash,
                int max_elem,
                const ElemInfo *elem_info,
                StressInfo *str)
{
  std::vector<float> vals;
  std::vector<char> has;
  if (max_node <= 0 || !read_listing(fbase, kStr, max_node, node_hash, &vals, &has))
    return 0;
  // Mid-side nodes without values of their own: the mean of their edge's corners (the last
  // element that holds the node decides which edge).
  std::vector<std::pair<int, int>> map(static_cast<size_t>(max_node), {-1, -1});
  for (int e = 0; e < max_elem; ++e) {
    const auto [tab, n] = midside_edges(elem_info[e].type);
    for (int j = 0; j < n; ++j) {
      const int node = elem_info[e].n[tab[j].mid];
      if (node >= 0 && node < max_node)
        map[static_cast<size_t>(node)] = {e, j};
    }
  }
  // The averaging below marks more rows in has, so the original marks are kept aside. Corners are
  // judged by this copy, which means that an averaged value is not used to make another one and
  // the order of the nodes does not affect the result.
  std::vector<char> from_listing = has;
  for (int i = 0; i < max_node; ++i) {
    const auto [e, j] = map[static_cast<size_t>(i)];
    // Skips empty node entries, nodes that have listed values of their own, and nodes that are not
    // a mid-side node of any element seen above.
    if (node_info[i].node == -1 || has[static_cast<size_t>(i)] || e < 0)
      continue;
    const Edge &edge = midside_edges(elem_info[e].type).first[j];
    const int a = elem_info[e].n[edge.a], b = elem_info[e].n[edge.b];
    if (a < 0 || a >= max_node || b < 0 || b >= max_node || !from_listing[static_cast<size_t>(a)] ||
        !from_listing[static_cast<size_t>(b)])
      continue;
    // Component by component: corners with 100 and 140 give 120. The values are still in the
    // listing's column order at this point; the reordering comes after the averaging, so averaged
    // and listed rows are treated alike.
    for (int c = 0; c < 6; ++c)
      vals[static_cast<size_t>(i) * 6 + static_cast<size_t>(c)] =
          0.5f * (vals[static_cast<size_t>(a) * 6 + static_cast<size_t>(c)] +
                  vals[static_cast<size_t>(b) * 6 + static_cast<size_t>(c)]);
    has[static_cast<size_t>(i)] = 1;
  }
  // The listing prints YZ before XZ; the response codes 20 to 25 take XZ first.
  static constexpr int order[6] = {0, 1, 2, 3, 5, 4};
  for (int i = 0; i < max_node; ++i) {
    if (!has[static_cast<size_t>(i)])
      continue;
    str[i].node = i;
    for (int c = 0; c < 6; ++c) {
      str[i].set[c] = 1;
      str[i].stress[c] = vals[static_cast<size_t>(i) * 6 + static_cast<size_t>(order[c])];
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Material files.

namespace {

// Marks a temperature for which a table has no value of its own. It is compared as a number, so a
// table entry equal to it would be treated as absent.
constexpr double kMissing = 999999.0;

bool
known_label(const char *label)
{
  // Tables with a label outside mat_code_table, or without a label, are left out of the material
  // file.
  for (const char *l : mat_code_table)
    if (label && !std::strcmp(label, l))
      return true;
  return false;
}

// Values at the temperatures temps: the table's own where it has one, else interpolated
// linearly in temperature between its neighbours, or the nearest value past its ends.
std::vector<double>
filled_values(const MatTemp &t, const std::vector<double> &temps)
{
  std::vector<double> v(temps.size(), kMissing);
  // The exact comparison of doubles works because temps was collected from these same tables, so
  // an equal temperature is an exact copy.
  for (size_t m = 0; m < temps.size(); ++m)
    for (int p = 0; p < t.tcnt; ++p)
      if (t.temp[p] == temps[m]) {
        v[m] = t.data[p];
        break;
      }
  std::vector<size_t> real;
  for (size_t m = 0; m < v.size(); ++m)
    if (v[m] != kMissing)
      real.push_back(m);
  // A table without any entry has nothing to interpolate from, and its values all stay kMissing.
  if (real.empty())
    return v;
  for (size_t m = 0; m < real.front(); ++m)
    v[m] = v[real.front()];
  for (size_t m = real.back() + 1; m < v.size(); ++m)
    v[m] = v[real.back()];
  for (size_t r = 0; r + 1 < real.size(); ++r) {
    // With 200 at 20 degrees and 182 at 200 degrees, the value at 100 is 200 + 80 * (-18) / 180 =
    // 192. temps must be sorted and free of duplicates: the sorting makes a and b true neighbours
    // and the distinct temperatures keep the divisor from being zero.
    const size_t a = real[r], b = real[r + 1];
    for (size_t m = a + 1; m < b; ++m)
      v[m] = v[a] + (temps[m] - temps[a]) * (v[b] - v[a]) / (temps[b] - temps[a]);
  }
  return v;
}

} // namespace

int
write_materials(
    const char *fname, const int *mat_ids, int num_mat_id, MatTemp *mat_temp, int mat_temp_cnt)
{
  // Completes the tables of all listed materials in place before any file is written. For each
  // material the temperatures of its tables are merged into one list, and each table is then
  // extended to that list.
  for (int k = 0; k < num_mat_id; ++k) {
    std::vector<double> temps;
    for (int t = 0; t < mat_temp_cnt; ++t) {
      const MatTemp &m = mat_temp[t];
      if (m.id != mat_ids[k] || !m.temp)
        continue;
      for (int p = 0; p < m.tcnt; ++p)
        if (std::find(temps.begin(), temps.end(), m.temp[p]) == temps.end())
          temps.push_back(m.temp[p]);
    }
    // CompareTemp takes pointers and returns a sign, as qsort expects, so it is wrapped to serve
    // std::sort. filled_values depends on the resulting order.
    std::sort(temps.begin(), temps.end(),
              [](double a, double b) { return CompareTemp(&a, &b) < 0; });
    for (int t = 0; t < mat_temp_cnt; ++t) {
      MatTemp &m = mat_temp[t];
      if (m.id != mat_ids[k] || !m.temp)
        continue;
      // Must be computed while the old arrays are still alive, since they are freed a few steps
      // further down.
      const std::vector<double> v = filled_values(m, temps);
      // The arrays hold at least the table's declared length; the union may be longer.
      auto *nt = static_cast<double *>(utl_calloc(std::max<size_t>(temps.size(), 1), 8));
      // The 8 is the size of a double, and at least one element is requested even when the list is
      // empty.
      auto *nd = static_cast<double *>(utl_calloc(std::max<size_t>(temps.size(), 1), 8));
      std::copy(temps.begin(), temps.end(), nt);
      std::copy(v.begin(), v.end(), nd);
      utl_free(m.temp);
      utl_free(m.data);
      m.temp = nt;
      m.data = nd;
      // From here on the tables of this material share one length and one set of temperatures. The
      // file writer relies on that when it prints a single TEMP block from the first table.
      m.tcnt = static_cast<int>(temps.size());
    }
  }

  for (int k = 0; k < num_mat_id; ++k) {
    const int id = mat_ids[k];
    const MatTemp *first = nullptr;
    bool ortho = false;
    for (int t = 0; t < mat_temp_cnt; ++t)
      if (mat_temp[t].id == id && mat_temp[t].temp) {
        first = first ? first : &mat_temp[t];
        // One EY table is enough to mark the material as orthotropic in the header line.
        ortho = ortho || (mat_temp[t].label && !std::strcmp(mat_temp[t].label, "EY"));
      }
    // A listed material without any temperature table gets no file and is not an error.
    if (!first)
      continue;
    const std::string name = std::string(fname ? fname : "") + "_mat_" + std::to_string(id);
    TrnOutFile out;
    if (!trn_out_open(name.c_str(), &out)) {
      utl_echo_printf("Error opening file %s\n", name.c_str());
      // Ends the whole run at the first file that fails; materials handled before it have already
      // been committed.
      return 0;
    }
    utl_echo_printf("Saving material %d to file: %s\n", id, name.c_str());
    FILE *fp = out.fp;
    std::fprintf(fp, "Material:  %d  ansys_mat_%d  %s\n", id, id, ortho ? "ORTHOLE" : "ISOLE");
    std::fprintf(fp, "TEMP %d \n", first->tcnt);
    for (int p = 0; p < first->tcnt; ++p)
      std::fprintf(fp, "%lg ", first->temp[p]);
    std::fputc('\n', fp);
    for (int t = 0; t < mat_temp_cnt; ++t) {
      const MatTemp &m = mat_temp[t];
      if (m.id != id || !m.temp || !known_label(m.label))
        continue;
      std::fprintf(fp, "%s %d \n", m.label, m.tcnt);
      for (int p = 0; p < m.tcnt; ++p)
        std::fprintf(fp, "%lg ", m.data[p]);
      std::fputc('\n', fp);
    }
    if (!trn_out_commit(&out)) {
      utl_echo_printf("Error writing file %s\n", name.c_str());
      return 0;
    }
  }
  return 1;
}
