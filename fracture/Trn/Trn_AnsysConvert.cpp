// The ANSYS model import: a deck (".cdb") read in two passes, the first sizing the tables and
// the second filling them, then handed on as an imported model and its side files.
#include "Trn/Trn.h"
#include "Trn/Trn_AnsysIo.h"
#include "Trn/trn_ansys_int.h"
#include "Trn/trn_int.h"
#include "Utl/hash.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Declared table sizes beyond these are not believed (the tables then follow the records).
constexpr long kMaxDeclared = 20000000;
// Most entries a node component may expand to.
constexpr long kMaxComponent = 50000000;
// Longest temperature table.
constexpr int kMaxTablePoints = 100000;

// ---------------------------------------------------------------------------------------------
// Lines and fields.

// Lines of the deck with every comma turned into a blank; one line can be given back.
struct DeckReader {
  // Borrowed from the caller: the passes read and rewind it, but nothing here closes it.
  FILE *fp = nullptr;
  // Holds the last line read. A line given back is not copied anywhere, so its text is good only
  // until the next real read.
  char buf[TRN_LINE_MAX + 1] = {};
  bool pushed = false;
  // Follows the cut that trn_read_line reports for the last line. node_block and element_block
  // refuse such a record, because its last fields may be missing.
  bool too_long = false;
  long line_no = 0;

  // Gives the pushed line again, if there is one, without reading or counting it, so line_no keeps
  // naming that line in messages. False means that trn_read_line had no further line.
  bool next()
  {
    if (pushed) {
      pushed = false;
      return true;
    }
    int cut = 0;
    if (!trn_read_line(fp, buf, &cut))
      return false;
    too_long = cut != 0;
    ++line_no;
    // With commas blanked, "D,12,UX,0" and "D 12 UX 0" look the same, so key tests with a trailing
    // blank, sscanf and the split into words work for both. Positions do not shift, which the
    // fixed-width fields and the column offsets rely on.
    for (char *c = buf; *c; ++c)
      if (*c == ',')
        *c = ' ';
    return true;
  }
  // Makes the following next() return the current line once more. There is room for one line only,
  // so a second call before that next() adds nothing.
  void push_back()
  {
    pushed = true;
  }
  // A plain prefix test: "ET" also matches a line that starts with "ETBLOCK", so callers test the
  // longer key first or compare the whole word afterwards.
  bool starts(const char *key) const
  {
    return std::strncmp(buf, key, std::strlen(key)) == 0;
  }
};

// Field widths of a format line such as "(3i8,6e20.13)" or "(19i10)"; empty when it is not
// one of that form (the records are then split at blanks).
std::vector<int>
format_widths(const char *line)
{
  // One entry per field, with repeat counts written out: "(3i8,6e20.13)" arrives here as "(3i8
  // 6e20.13)" and gives 8, 8, 8 and then 20 six times. Reading stops at the closing parenthesis.
  std::vector<int> w;
  const char *p = line;
  while (*p == ' ')
    ++p;
  if (*p++ != '(')
    return {};
  while (true) {
    while (*p == ' ')
      ++p;
    if (*p == ')')
      break;
    char *end = nullptr;
    // A descriptor without a repeat count, such as "i8", stands for one field.
    long count = 1;
    if (std::isdigit(static_cast<unsigned char>(*p)))
      count = std::strtol(p, &end, 10), p = end;
    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(*p++)));
    if (!std::strchr("iefgd", kind) || !std::isdigit(static_cast<unsigned char>(*p)))
      return {};
    const long width = std::strtol(p, &end, 10);
    p = end;
    if (*p == '.') { // decimals, then an optional exponent width
      std::strtol(p + 1, &end, 10);
      p = end;
      if (*p == 'e' || *p == 'E')
        std::strtol(p + 1, &end, 10), p = end;
    }
    // Bounds the list to 40 fields of at most 64 characters, so a wild repeat count in the deck
    // cannot make it grow. Passing a bound gives up the whole format, not just this descriptor.
    if (count < 1 || count > 40 || width < 1 || width > 64 || w.size() + count > 40)
      return {};
    w.insert(w.end(), static_cast<size_t>(count), static_cast<int>(width));
  }
  return w;
}

// The fields of a record: by the widths when given (a blank field ends the record), else the
// words of the line.
std::vector<std::string>
record_fields(const char *line, const std::vector<int> &widths)
{
  std::vector<std::string> f;
  const std::string_view s(line);
  if (!widths.empty()) {
    // Numbers may fill their fields and touch: with widths 8 and 8, "1234567812345678" is two
    // fields, while a split at blanks would see one. The last field may be shorter than its width
    // when the line ends early.
    size_t pos = 0;
    for (int w : widths) {
      if (pos >= s.size())
        break;
      std::string_view cell = s.substr(pos, static_cast<size_t>(w));
      pos += static_cast<size_t>(w);
      // The returned fields are thus always the leading ones without a gap, and their count tells
      // the caller how much of the record was filled.
      const size_t a = cell.find_first_not_of(' ');
      if (a == std::string_view::npos)
        break;
      cell = cell.substr(a, cell.find_last_not_of(' ') - a + 1);
      f.emplace_back(cell);
    }
    return f;
  }
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t a = s.find_first_not_of(" \t", pos);
    if (a == std::string_view::npos)
      break;
    const size_t b = std::min(s.find_first_of(" \t", a), s.size());
    f.emplace_back(s.substr(a, b - a));
    pos = b;
  }
  return f;
}

// Takes the whole text or nothing: "12x", "3.0", an empty text and values outside int are refused,
// and v is then left as it was.
bool
to_int(const std::string &t, int *v)
{
  // strtol reports a value outside long only through errno and does not clear it on success, so an
  // old error has to be removed first.
  errno = 0;
  char *end = nullptr;
  const long x = std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end || errno || x < INT_MIN || x > INT_MAX)
    return false;
  *v = static_cast<int>(x);
  return true;
}

// As to_int, for reals: trailing text and an empty field are refused. A value too large for a
// double comes back from strtod as infinity and is refused with nan by the finite test.
bool
to_real(const std::string &t, double *v)
{
  char *end = nullptr;
  const double x = std::strtod(t.c_str(), &end);
  if (t.empty() || *end || !std::isfinite(x))
    return false;
  *v = x;
  return true;
}

// The first n fields as integers into v (n at most fields.size()).
bool
ints_of(const std::vector<std::string> &fields, size_t from, size_t n, int *v)
{
  // Fields are counted before v is touched, but a field that does not convert stops the loop with
  // the earlier ones already stored. Callers must not use v after false.
  if (fields.size() < from + n)
    return false;
  for (size_t i = 0; i < n; ++i)
    if (!to_int(fields[from + i], &v[i]))
      return false;
  return true;
}

// The integers of a record, by the widths and failing that by the words; the count read.
int
record_ints(const char *line, const std::vector<int> &widths, int *v, int most)
{
  // The second pass is for records whose columns do not match the format line: cut at the widths a
  // number may be split or joined with its neighbour, while the words still read. Without widths
  // the first pass already splits at blanks, so there is no second.
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<std::string> f = record_fields(line, pass == 0 ? widths : std::vector<int>{});
    // Fields past the caller's room are ignored and not even converted. A blank line yields 0
    // rather than -1, so callers compare the result with the count they need.
    const int n = std::min(static_cast<int>(f.size()), most);
    if (ints_of(f, 0, static_cast<size_t>(n), v))
      return n;
    if (widths.empty())
      break;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// The import's working state.

struct PropertyTable {
  // Has no destructor, so the vector of tables may move entries about freely. The label and arrays
  // are released by ~Import.
  MatTemp t{-1, nullptr, 0, nullptr, nullptr};
  // Set once, when the arrays are made. Later lines of the same table are checked against it,
  // whatever length they state themselves.
  int length = 0; ///< room of the arrays
  // Set by mpdata_line once the values reach the end of the table. The next MPTEMP or MPDATA line
  // then opens a new table, and run_import writes complete tables only.
  bool complete = false;
};

// Must not be copied, since the destructor frees the hashes and table arrays it holds as plain
// pointers. The reading methods share this state and depend on the order of the deck: elements,
// components and loads look up nodes already stored, and face pressures look up elements already
// accepted.
struct Import {
  DeckReader in;
  const char *fname = nullptr;
  std::vector<std::string> cm_names;

  // Sizes of the first pass.
  int node_size = 0, elem_size = 0;

  HashTable node_hash = nullptr;
  HashTable elem_hash = nullptr;
  // The node hash's answers kept for the import's own look-ups: its chains grow long on large
  // decks, and every element node is looked up.
  std::unordered_map<int, int> node_of;
  // Indexed by the position the node hash gives. Entries without a node yet hold -1 as their
  // number, which node_index uses to tell them apart.
  std::vector<NodeInfo> nodes;
  std::vector<ElemInfo> elems; ///< accepted elements, then the one being read
  // Number of valid entries in elems and also the index of the next one. It moves on only when an
  // element has passed every check, so a refused element is overwritten by its successor.
  int accepted = 0;
  std::vector<ETypeInfo> etypes;
  // Also the answer for an element whose type number has no entry in etypes. It stays -1 until a
  // type has been read.
  int last_type = -1;                         ///< ANSYS type used last
  std::vector<int> types_met;                 ///< ANSYS types of the element records, in order
  std::vector<std::pair<int, int>> dropped;   ///< untranslated type and its element count
  int solids = 0;                             ///< accepted solid elements
  int linear_missing = 0, linear_corners = 0; ///< quadratic types read as linear elements
  int nodes_again = 0;                        ///< node records of a number given before

  // Node indices of the kept component in its own order, with -1 where a listed node was not
  // defined when the component was read.
  std::vector<int> cm;
  bool cm_found = false;

  std::vector<PropertyTable> tables;
  // Kept apart from the tables because several properties may share one set of temperatures: each
  // MPDATA table that has none of its own gets a copy.
  std::vector<double> mptemp; ///< the temperatures of the last MPTEMP lines
  std::vector<int> mat_ids;

  std::vector<BFInfo> temps;
  // Decides whether the temperature file is written. A uniform value of "_TINY" clears it and a
  // later nodal temperature sets it again.
  bool temp_flag = false;
  bool uniform_set = false;
  double uniform = 0;
  std::vector<DspInfo> disp;
  bool disp_lines = false;
  std::vector<ForceInfo> force;
  std::vector<SfeInfo> sfe;

  bool damaged = false;

  // Frees the tables' arrays on every way out, an exception included. run_import has to put any
  // replaced pointers back into tables before this runs.
  ~Import()
  {
    HashFree(node_hash);
    HashFree(elem_hash);
    for (PropertyTable &p : tables) {
      utl_free(p.t.label);
      utl_free(p.t.temp);
      utl_free(p.t.data);
    }
  }

  // Reports and marks the deck but does not stop the reading, so one run lists the problems of the
  // whole deck. run_import then refuses the import.
  void damage(const char *what)
  {
    utl_echo_printf("line %ld: %s\n", in.line_no, what);
    damaged = true;
  }

  // Node index of a deck node number, -1 when the deck did not define it.
  int node_index(int num) const
  {
    const auto it = node_of.find(num);
    const int i = it == node_of.end() ? -1 : it->second;
    // The index is believed only if the table entry really carries this number, which also rules
    // out entries that were sized but never filled.
    return i >= 0 && i < static_cast<int>(nodes.size()) && nodes[static_cast<size_t>(i)].node == num
               ? i
               : -1;
  }

  // The node table and the tables per node grow together; new entries take a uniform
  // temperature given before them.
  void ensure_nodes(size_t n)
  {
    // Only ever grows. Because node_size entries are made before reading, most calls from
    // store_node return here when the first pass sized the table well.
    if (nodes.size() >= n)
      return;
    const size_t old = nodes.size();
    nodes.resize(n, NodeInfo{-1, -1, 0, 0, 0});
    temps.resize(n, BFInfo{-1, 0});
    // A uniform temperature given before this growth has filled only the entries that existed
    // then, so the new ones must get it here.
    if (uniform_set)
      for (size_t i = old; i < n; ++i)
        temps[i] = BFInfo{static_cast<int>(i), uniform};
    disp.resize(n, DspInfo{-1, {0, 0, 0}, {0, 0, 0}});
    force.resize(n, ForceInfo{-1, {0, 0, 0}, {0, 0, 0}});
  }

  void store_node(int num, const double *xyz)
  {
    if (num < 0)
      return; // negative numbers stand for no node
    if (num == 0) {
      damage("node number 0: not a node number");
      return;
    }
    // Gives the position of the number in the tables. A repeated number is expected to lead to its
    // old entry, which is then overwritten below.
    const int i = HashInsert(node_hash, num);
    if (i < 0) {
      damage("node cannot be stored");
      return;
    }
    // emplace leaves an existing entry alone and says so, which is how repeated numbers are
    // counted. The size of node_of therefore stays the count of distinct nodes.
    if (!node_of.emplace(num, i).second)
      ++nodes_again;
    ensure_nodes(static_cast<size_t>(i) + 1);
    // A repeated record replaces the coordinates but keeps the used mark, since elements read
    // before it may already refer to this node.
    nodes[static_cast<size_t>(i)] =
        NodeInfo{num, nodes[static_cast<size_t>(i)].used, xyz[0], xyz[1], xyz[2]};
  }

  // Translates the deck's own type number into the ANSYS type through etypes. It also moves
  // last_type, so the order of the calls matters: an unlisted number takes the type of the element
  // or type line before it. For a number listed twice, the first entry answers.
  int type_of(int type_num)
  {
    for (const ETypeInfo &t : etypes)
      if (t.et_set == type_num) {
        last_type = t.etype;
        return t.etype;
      }
    return last_type;
  }

  void accept_element(ElemInfo e, int type_num);
  void type_block();
  void first_pass();
  void second_pass();
  void node_block();
  void single_node(int release);
  void element_block();
  void element_lines();
  void component();
  void mptemp_line();
  void mpdata_line();
  void bfunif_line();
  void bf_line();
  void dof_line(bool is_force);
  void sfe_line();
};

// ---------------------------------------------------------------------------------------------
// First pass: the sizes of the tables.

void
Import::first_pass()
{
  long declared_nodes = 0, declared_elems = 0;
  long node_lines = 0, elem_lines = 0;
  // The heading is expected as three words and a number, the third word being RELEASE, as in
  // "/COM,ANSYS RELEASE 5.5". Both outcomes only print a message, and the sizing goes on.
  if (in.next()) {
    char w[3][TRN_LINE_MAX + 1];
    float release = 5.4f;
    if (std::sscanf(in.buf, "%255s %255s %255s %f ", w[0], w[1], w[2], &release) == 4 &&
        !std::strcmp(w[2], "RELEASE")) {
      utl_echo_printf("Processing file for ANSYS Version %f\n", release);
      if (release < 5.4f)
        utl_echo_printf("Unable to process ANSYS files prior to Version 5.4\n");
    } else {
      utl_echo_printf("Unknown ANSYS Version number\n");
    }
  }
  while (in.next()) {
    if (in.starts("NUMOFF")) {
      char w[2][TRN_LINE_MAX + 1];
      int count = 0;
      if (std::sscanf(in.buf, "%255s %255s %d", w[0], w[1], &count) != 3)
        continue;
      long *slot = !std::strcmp(w[1], "NODE")   ? &declared_nodes
                   : !std::strcmp(w[1], "ELEM") ? &declared_elems
                                                : nullptr;
      if (!slot)
        continue;
      if (count > kMaxDeclared)
        utl_echo_printf("NUMOFF %s of %d is not believed: the tables follow the records\n", w[1],
                        count);
      else
        *slot = count;
    } else if (in.starts("NBLOCK")) {
      // Skips the format line, which must not be counted as a record.
      if (!in.next())
        break;
      // Ends at the same mark as node_block in the second pass, a line beginning with N, so both
      // passes agree on where the block stops.
      while (in.next() && in.buf[0] != 'N')
        ++node_lines;
    } else if (in.starts("EBLOCK")) {
      if (!in.next())
        break;
      int first = 0;
      while (in.next() && !(std::sscanf(in.buf, "%d", &first) == 1 && first == -1))
        ++elem_lines;
    }
  }
  // The larger of the two wins: 500 declared nodes and 620 lines give 620. This is only a starting
  // size, as store_node enlarges the tables when nodes arrive in other forms.
  node_size = static_cast<int>(std::max(declared_nodes, node_lines));
  elem_size = static_cast<int>(std::max(declared_elems, elem_lines));
  if (node_size < 1)
    node_size = 200;
  if (elem_size < 1)
    elem_size = 100;
}

// ---------------------------------------------------------------------------------------------
// Second pass.

void
Import::node_block()
{
  if (!in.next()) {
    damage("node block without its format line");
    return;
  }
  // Empty widths are no error: each line is then split at blanks.
  const std::vector<int> widths = format_widths(in.buf);
  while (true) {
    if (!in.next()) {
      damage("node block not ended before the end of the deck");
      return;
    }
    // The closing line is used up here and not handed to second_pass. Records start with a blank
    // or a digit, so the letter is enough to tell them apart.
    if (in.buf[0] == 'N')
      return;
    if (in.too_long) {
      damage("node line longer than 255 characters");
      continue;
    }
    bool ok = false;
    // First by the widths, then by words if a field did not convert. num and xyz are made anew in
    // each pass, so nothing of a failed attempt reaches the second.
    for (int pass = 0; pass < 2 && !ok; ++pass) {
      const std::vector<std::string> f =
          record_fields(in.buf, pass == 0 ? widths : std::vector<int>{});
      int num = 0;
      double xyz[3] = {0, 0, 0};
      if (f.empty() || !to_int(f[0], &num))
        continue;
      ok = true;
      // Field 0 is the number, 1 and 2 are passed over and 3 to 5 are the coordinates. Missing
      // trailing ones stay 0: a record of "17 0 0 1.5 2.0" puts node 17 at (1.5, 2.0, 0).
      for (size_t k = 3; k < std::min<size_t>(f.size(), 6) && ok; ++k)
        ok = to_real(f[k], &xyz[k - 3]);
      if (ok)
        store_node(num, xyz);
      if (widths.empty())
        break;
    }
    if (!ok)
      damage("node line that does not read");
  }
}

// "N R5.2" (one ignored integer) or "N R5.3" (two) from the 12th character on.
void
Import::single_node(int ignored)
{
  // Guards the offset below: a prefix such as "N,R5.3,LOC," takes exactly 11 characters, and a
  // shorter line would be read past its end.
  if (std::strlen(in.buf) < 11) {
    damage("node line that does not read");
    return;
  }
  const std::vector<std::string> f = record_fields(in.buf + 11, {});
  int num = 0;
  double xyz[3] = {0, 0, 0};
  if (f.empty() || !to_int(f[0], &num)) {
    damage("node line that does not read");
    return;
  }
  // The coordinates follow the number and the ignored integers: with two ignored they are fields 3
  // to 5, with one fields 2 to 4. As in node_block, missing ones stay 0.
  for (size_t k = 1 + static_cast<size_t>(ignored); k < std::min<size_t>(f.size(), 4 + ignored);
       ++k)
    if (!to_real(f[k], &xyz[k - 1 - static_cast<size_t>(ignored)])) {
      damage("node line that does not read");
      return;
    }
  store_node(num, xyz);
}

// Common end of both element forms. It takes deck node numbers in e and stores node indices, so
// the nodes must have been read before. The element is built in the slot at accepted, and every
// early return leaves that slot free for the next one.
void
Import::accept_element(ElemInfo e, int type_num)
{
  // Checked first because the node loops below run over ncnt and the callers fill at most 20
  // nodes.
  if (e.ncnt < 1 || e.ncnt > 20) {
    damage("element with a node count outside 1 to 20");
    return;
  }
  if (e.num < 1 || e.mat < 0) {
    damage("element with a number below 1 or a negative material");
    return;
  }
  const int etype = type_of(type_num);
  // Noted before the type is judged, so the message about a deck without usable solids can also
  // name the types that were not translated.
  if (std::find(types_met.begin(), types_met.end(), etype) == types_met.end())
    types_met.push_back(etype);
  const int group = trn_ansys_type_group(etype);
  if (group == TRN_TYPE_NONE) {
    // Counted and reported once per type after the deck; the next element takes this place.
    auto it = std::find_if(dropped.begin(), dropped.end(),
                           [&](const std::pair<int, int> &d) { return d.first == etype; });
    if (it == dropped.end())
      dropped.emplace_back(etype, 1);
    else
      ++it->second;
    return;
  }
  // Remembered from the record, because the count and type are looked at again after
  // check_element_type has worked on the stored element.
  const int given = e.ncnt;
  const size_t pos = static_cast<size_t>(accepted);
  if (elems.size() <= pos)
    elems.resize(pos + 1);
  elems[pos] = e;
  check_element_type(etype, elems.data(), accepted);
  ElemInfo &a = elems[pos];
  if (trn_shape_nodes(a.type) == 0) {
    utl_echo_printf("element %d of type %d has no shape the import can use\n", a.num, etype);
    damaged = true;
    return;
  }
  // Turns deck numbers into indices in place. A node that is not found leaves the entry half
  // converted, which is harmless only because accepted has not moved.
  for (int k = 0; k < a.ncnt; ++k) {
    const int idx = node_index(a.n[k]);
    if (idx < 0) {
      utl_echo_printf("element %d refers to node %d that the deck does not define\n", a.num,
                      a.n[k]);
      damaged = true;
      return;
    }
    a.n[k] = idx;
  }
  // A loop of its own, after all nodes were found, so that a refused element marks none of them.
  // run_import drops load case forces on nodes without this mark.
  for (int k = 0; k < a.ncnt; ++k)
    nodes[static_cast<size_t>(a.n[k])].used = 1;
  const bool linear = a.type == 4 || a.type == 5 || a.type == 6 || a.type == 8;
  if (group == TRN_TYPE_QUADRATIC_SOLID || group == TRN_TYPE_QUADRATIC_TET) {
    // Separates two reasons for a linear result: a quadratic tetrahedron type given with 4 nodes,
    // or another quadratic solid type with 8, was written with its corners only. One given with 20
    // that still ended as type 8 counts as missing mid-side nodes.
    if (linear && given == (group == TRN_TYPE_QUADRATIC_TET ? 4 : 8))
      ++linear_corners;
    else if (linear)
      ++linear_missing;
  }
  // Types 1 and 2 are the 3- and 4-node surface elements, which alone do not make a model.
  if (a.type != 1 && a.type != 2)
    ++solids;
  // The hash index has to equal the place in elems, because sfe_line uses it directly to find the
  // element.
  if (HashInsert(elem_hash, a.num) != accepted)
    utl_echo_printf("Error in current element index\n");
  ++accepted;
}

ElemInfo
fresh_element()
{
  // All nodes start at 0, which store_node refuses as a node number, while the number and material
  // start at -1.
  ElemInfo e{};
  e.mat = -1;
  e.num = -1;
  return e;
}

void
Import::element_block()
{
  int fields = 0;
  // The field count follows the key, as in "EBLOCK,19,SOLID". It stays 0 when it is missing, which
  // counts as an unsupported block.
  std::sscanf(in.buf, "%*s %d", &fields);
  if (!in.next()) {
    damage("element block without its format line");
    return;
  }
  const std::vector<int> widths = format_widths(in.buf);
  if (fields != 18 && fields != 19)
    damage("element block of a field count other than 18 or 19: skipped");
  while (true) {
    if (!in.next()) {
      damage("element block not ended before the end of the deck");
      return;
    }
    int first = 0;
    if (std::sscanf(in.buf, "%d", &first) == 1 && first == -1)
      return;
    // The lines of an unsupported block are still read up to its -1, so that second_pass does not
    // take them for other records.
    if (fields != 18 && fields != 19)
      continue;
    int v[19] = {};
    const int got = in.too_long ? -1 : record_ints(in.buf, widths, v, 19);
    // 11 is the fewest fields that hold the attributes of both layouts. Unreadable, overlong and
    // blank records all end here, with -1 or 0.
    if (got < 11) {
      damage("element record that does not read");
      continue;
    }
    ElemInfo e = fresh_element();
    // Material and type lead both layouts and the node count is field 8. The element number is
    // field 3 with nodes from 10 in the 18-field form, and field 10 with nodes from 11 in the
    // 19-field form. Either way the first line has room for 8 nodes.
    int type_num = v[1];
    e.mat = v[0];
    int at = 11; // first node field
    if (fields == 18) {
      e.num = v[3];
      e.ncnt = v[8];
      at = 10;
    } else {
      e.ncnt = v[8];
      e.num = v[10];
    }
    const int first_line = std::min(e.ncnt, 8);
    // The record must really hold the nodes it announces: in the 19-field form 4 nodes need 15
    // fields and 8 or more need all 19.
    if (e.ncnt < 1 || e.ncnt > 20 || got < at + first_line) {
      damage("element record with a node count it does not hold");
      // The refused element's second line is skipped, or its node numbers would be read as a new
      // element record.
      if (e.ncnt > 8)
        in.next();
      continue;
    }
    for (int k = 0; k < first_line; ++k)
      e.n[k] = v[at + k];
    if (e.ncnt > 8) {
      int more[12] = {};
      const int m = in.next() && !in.too_long ? record_ints(in.buf, widths, more, 12) : -1;
      // Nodes 9 and up stand on the next line, so a 20-node element needs 12 values there and a
      // 10-node one needs 2. Surplus values are copied too, but lie beyond ncnt.
      if (m < e.ncnt - 8) {
        damage("element record with a node count it does not hold");
        continue;
      }
      for (int k = 0; k < m; ++k)
        e.n[8 + k] = more[k];
    }
    accept_element(e, type_num);
  }
}

// An element in per-element form: "EN R5.x ATTR" and its node lines.
void
Import::element_lines()
{
  int v[7] = {};
  int want = 0;
  if (!std::strncmp(in.buf + 3, "R5.3", 4))
    want = 5;
  else if (!std::strncmp(in.buf + 3, "R5.4", 4))
    want = 6;
  else if (!std::strncmp(in.buf + 3, "R5.5", 4))
    want = 7;
  // "EN,R5.5,ATTR," takes 13 characters and the values start behind it.
  const std::vector<std::string> f =
      std::strlen(in.buf) > 13 ? record_fields(in.buf + 13, {}) : std::vector<std::string>{};
  // Only the node count is read at first, since the closing line may hold fewer values than an
  // element does.
  if (want == 0 || !ints_of(f, 0, 1, v)) {
    damage("element line that does not read");
    return;
  }
  if (v[0] <= 0)
    return; // the end of the per-element block
  if (!ints_of(f, 0, static_cast<size_t>(want), v)) {
    damage("element line that does not read");
    return;
  }
  ElemInfo e = fresh_element();
  e.ncnt = v[0];
  e.mat = v[1];
  // The number of attributes differs by release, but the element number is the last of them in
  // each form, while count, material and type lead.
  e.num = v[want - 1];
  const int type_num = v[2];
  static constexpr int kCounts[] = {4, 5, 6, 8, 10, 13, 15, 20};
  if (std::find(std::begin(kCounts), std::end(kCounts), e.ncnt) == std::end(kCounts)) {
    damage("element line with a node count the import does not take");
    return;
  }
  // Nodes 1 to 8, then 15 nodes take one more line (7), 10 one (2), 20 two (8, then 4).
  int lines[3] = {8, 0, 0};
  if (e.ncnt == 15)
    lines[1] = 7;
  else if (e.ncnt == 10)
    lines[1] = 2;
  else if (e.ncnt == 20)
    lines[1] = 8, lines[2] = 4;
  int at = 0;
  for (int l = 0; l < 3 && lines[l] > 0; ++l) {
    if (!in.next() || std::strlen(in.buf) < 13 || std::strncmp(in.buf + 8, "NODE", 4)) {
      in.push_back();
      damage("element line without its node lines");
      return;
    }
    const std::vector<std::string> nf = record_fields(in.buf + 13, {});
    // A line may hold fewer nodes than its room, and anything beyond that room is ignored.
    const int n = std::min(static_cast<int>(nf.size()), lines[l]);
    if (!ints_of(nf, 0, static_cast<size_t>(n), e.n + at)) {
      damage("element node line that does not read");
      return;
    }
    // Moves by the room of the line and not by the nodes read, so the second line always starts at
    // node index 8 and the third at 16.
    at += lines[l];
  }
  accept_element(e, type_num);
}

void
Import::component()
{
  char w[3][TRN_LINE_MAX + 1];
  int count = 0;
  if (std::sscanf(in.buf, "%255s %255s %255s %d", w[0], w[1], w[2], &count) != 4)
    return;
  // Components of other kinds or names are passed over in silence. Their lines are then offered to
  // second_pass, where number lines match no key.
  if (std::strncmp(w[2], "NODE", 4) ||
      std::find(cm_names.begin(), cm_names.end(), w[1]) == cm_names.end())
    return;
  if (cm_found) {
    utl_echo_printf("node component %s given again: the first one is kept\n", w[1]);
    return;
  }
  if (count < 0) {
    damage("node component with a negative count");
    return;
  }
  if (!in.next()) {
    damage("node component without its format line");
    return;
  }
  // Set before the lines are read, so even a component that fails below keeps a later one of a
  // wanted name from taking its place.
  cm_found = true;
  const std::vector<int> widths = format_widths(in.buf);
  std::vector<int> raw;
  // Eight entries to a line, rounded up: 17 entries take (17 + 7) / 8 = 3 lines. The sum is made
  // in long so that a count near INT_MAX does not overflow.
  for (long l = 0; l < (static_cast<long>(count) + 7) / 8; ++l) {
    if (!in.next()) {
      damage("node component not complete before the end of the deck");
      return;
    }
    int v[10];
    const int n = record_ints(in.buf, widths, v, 10);
    if (n < 0) {
      damage("node component line that does not read");
      return;
    }
    // The count caps the list, so values after the last declared entry are not taken.
    for (int k = 0; k < n && static_cast<int>(raw.size()) < count; ++k)
      raw.push_back(v[k]);
  }
  // A negative entry -v after an entry a stands for a + 1 .. v.
  std::vector<int> list;
  for (size_t k = 0; k < raw.size(); ++k) {
    if (raw[k] >= 0) {
      list.push_back(raw[k]);
      continue;
    }
    // The entries 5, -8 give 5, 6, 7, 8: the 5 was stored by itself and the range adds 6 to 8. A
    // range at the start, after another range or not rising is refused. The size is tested before
    // anything is added, so a huge range does not fill memory first.
    const long a = k > 0 ? raw[k - 1] : -1, b = -static_cast<long>(raw[k]);
    if (a < 0 || b <= a || static_cast<long>(list.size()) + (b - a) > kMaxComponent) {
      damage("node component with a range that does not follow a node");
      return;
    }
    for (long x = a + 1; x <= b; ++x)
      list.push_back(static_cast<int>(x));
  }
  // Looked up at once, so only nodes defined earlier in the deck are found. Others stay in the
  // list as -1, which keeps its length and order.
  cm.clear();
  for (int num : list)
    cm.push_back(node_index(num));
}

void
Import::mptemp_line()
{
  char w[2][TRN_LINE_MAX + 1];
  int len = 0, start = 0;
  double t[3];
  // The first four items are the key, a word, the length and the 1-based start. Up to three
  // temperatures follow, so got - 4 is their number.
  const int got = std::sscanf(in.buf, "%255s %255s %d %d %lf %lf %lf", w[0], w[1], &len, &start,
                              &t[0], &t[1], &t[2]);
  if (got < 4)
    return;
  if (len < 1 || len > kMaxTablePoints || start < 1) {
    damage("temperature table of a length or start outside its range");
    return;
  }
  // An unfinished table is continued. A new one starts only when there is none yet or the last has
  // received all its values.
  if (tables.empty() || tables.back().complete)
    tables.emplace_back();
  PropertyTable &p = tables.back();
  // The first line of a table fixes its length and clears the shared temperatures. Later lines
  // only fill in values.
  if (!p.t.temp) {
    p.t.temp = static_cast<double *>(utl_calloc(static_cast<size_t>(len), sizeof(double)));
    p.t.data = static_cast<double *>(utl_calloc(static_cast<size_t>(len), sizeof(double)));
    p.length = len;
    p.t.tcnt = 1;
    mptemp.assign(static_cast<size_t>(len), 0.0);
  }
  for (int k = 0; k < got - 4; ++k) {
    // The start counts from 1: a line with start 4 and two values fills positions 3 and 4.
    const int at = start - 1 + k;
    if (at >= p.length || at >= static_cast<int>(mptemp.size())) {
      damage("temperature beyond the length of its table");
      return;
    }
    p.t.temp[at] = t[k];
    mptemp[static_cast<size_t>(at)] = t[k];
  }
}

void
Import::mpdata_line()
{
  char w[2][TRN_LINE_MAX + 1], label[TRN_LINE_MAX + 1];
  int len = 0, mat = 0, start = 0;
  double v[3];
  // Six items lead here, the key, a word, the length, the label, the material and the start, so
  // got - 6 is the number of values.
  const int got = std::sscanf(in.buf, "%255s %255s %d %255s %d %d %lf %lf %lf", w[0], w[1], &len,
                              label, &mat, &start, &v[0], &v[1], &v[2]);
  if (got < 6)
    return;
  if (len < 1 || len > kMaxTablePoints || start < 1 || mat < 0) {
    damage("property table of a length, start or material outside its range");
    return;
  }
  if (tables.empty() || tables.back().complete)
    tables.emplace_back();
  PropertyTable &p = tables.back();
  if (!p.t.temp) {
    // The temperatures of the last MPTEMP lines hold until new ones are given.
    if (mptemp.empty()) {
      // The empty table just added stays last in the list, and the next MPTEMP or MPDATA line
      // takes it up.
      utl_echo_printf("MPDATA %s of material %d without temperatures: ignored\n", label, mat);
      return;
    }
    p.length = static_cast<int>(mptemp.size());
    p.t.temp = static_cast<double *>(utl_calloc(mptemp.size(), sizeof(double)));
    p.t.data = static_cast<double *>(utl_calloc(mptemp.size(), sizeof(double)));
    std::copy(mptemp.begin(), mptemp.end(), p.t.temp);
  }
  if (p.t.label && std::strcmp(p.t.label, label)) {
    damage("property table continued under another label");
    return;
  }
  // Checked for the whole line before anything is stored, so a line is taken entirely or not at
  // all.
  if (start - 1 + (got - 6) > p.length) {
    damage("property value beyond the length of its table");
    return;
  }
  p.t.id = mat;
  if (!p.t.label) {
    p.t.label = static_cast<char *>(utl_malloc(std::strlen(label) + 1));
    std::strcpy(p.t.label, label);
  }
  for (int k = 0; k < got - 6; ++k)
    p.t.data[start - 1 + k] = v[k];
  // The count follows the end of the latest line: with a length of 5, a line with start 4 and two
  // values gives 3 + 2 = 5 and completes the table.
  p.t.tcnt = start - 1 + (got - 6);
  if (std::find(mat_ids.begin(), mat_ids.end(), mat) == mat_ids.end())
    mat_ids.push_back(mat);
  // The property may state fewer points than there are temperatures. The smaller number ends the
  // table and cuts off anything beyond it.
  if (p.t.tcnt >= std::min(len, p.length)) {
    p.t.tcnt = std::min(len, p.length);
    p.complete = true;
  }
}

void
Import::bfunif_line()
{
  char w[3][TRN_LINE_MAX + 1];
  if (std::sscanf(in.buf, "%255s %255s %255s", w[0], w[1], w[2]) != 3)
    return;
  if (std::strcmp(w[1], "TEMP")) {
    utl_echo_printf("%s not a temperature body force\n", w[1]);
    return;
  }
  double value = 0;
  // "_TINY" is a word and not a number: the nodes get 0 and no temperature file is asked for.
  if (!std::strcmp(w[2], "_TINY")) {
    temp_flag = false;
  } else if (std::sscanf(w[2], "%lg", &value) == 1 && std::isfinite(value)) {
    temp_flag = true;
  } else {
    damage("uniform temperature that does not read");
    return;
  }
  uniform_set = true;
  uniform = value;
  // Covers every entry, also those set by earlier BF lines, so the later line in the deck holds.
  // Entries made after this get the value from ensure_nodes.
  for (size_t i = 0; i < temps.size(); ++i)
    temps[i] = BFInfo{static_cast<int>(i), value};
}

void
Import::bf_line()
{
  char key[TRN_LINE_MAX + 1], label[TRN_LINE_MAX + 1];
  int num = 0;
  double value = 0;
  const int got = std::sscanf(in.buf, "%255s %d %255s %lg", key, &num, label, &value);
  // Only nodal temperatures: element, keypoint and line body forces and other labels are not.
  if (std::strcmp(key, "BF")) {
    utl_echo_printf("%s not a temperature body force\n", key);
    return;
  }
  if (got < 3)
    return;
  if (std::strcmp(label, "TEMP")) {
    utl_echo_printf("%s not a temperature body force\n", label);
    return;
  }
  const int idx = node_index(num);
  // Needs the node to be defined already. A temperature for an unknown node is passed over without
  // marking the deck as damaged.
  if (got != 4 || idx < 0 || !std::isfinite(value))
    return;
  temps[static_cast<size_t>(idx)] = BFInfo{idx, value};
  temp_flag = true;
}

// Reads both D and F lines, which differ only in their labels and target table. Each line sets one
// direction of one node, so lines for the same node add up and a repeated direction takes the last
// value.
void
Import::dof_line(bool is_force)
{
  char key[TRN_LINE_MAX + 1], label[TRN_LINE_MAX + 1];
  int num = 0;
  double value = 0;
  if (std::sscanf(in.buf, "%255s %d %255s %lg", key, &num, label, &value) != 4 ||
      !std::isfinite(value))
    return;
  static constexpr const char *kDisp[3] = {"UX", "UY", "UZ"};
  static constexpr const char *kForce[3] = {"FX", "FY", "FZ"};
  const char *const *labels = is_force ? kForce : kDisp;
  int c = 0;
  // c ends as the direction 0, 1 or 2, or as 3 when the label is none of the three.
  while (c < 3 && std::strcmp(label, labels[c]))
    ++c;
  const int idx = node_index(num);
  if (idx < 0)
    return;
  if (c == 3) {
    utl_echo_printf("%s of node %d is not a %s: skipped\n", label, num,
                    is_force ? "nodal force" : "displacement constraint");
    return;
  }
  if (is_force) {
    ForceInfo &f = force[static_cast<size_t>(idx)];
    f.node = idx;
    f.set[c] = 1;
    f.force[c] = value;
  } else {
    DspInfo &d = disp[static_cast<size_t>(idx)];
    d.node = idx;
    d.set[c] = 1;
    d.disp[c] = value;
    disp_lines = true;
  }
}

// Faces of the solids: node count and the positions of the face's nodes, by ANSYS face number.
struct FaceRow {
  // A count of 0 marks a face number that the shape does not have.
  int count;
  int pos[4];
};
// Only corners are listed, so the rows serve the linear and the quadratic form alike. Face numbers
// 4 and 5 both lead to the same side of the tetrahedron.
constexpr FaceRow kTetFaces[] = {
    {3, {1, 0, 2}}, {3, {0, 1, 3}}, {3, {1, 2, 3}}, {3, {2, 0, 3}}, {3, {2, 0, 3}}};
constexpr FaceRow kPyramidFaces[] = {
    {4, {1, 0, 3, 2}}, {3, {0, 1, 4}}, {3, {1, 2, 4}}, {3, {2, 3, 4}}, {3, {3, 0, 4}}};
// Stored wedges hold their corners at 0 to 5: the rows are those of the hexahedral form
// (corners 0, 1, 2, 2, 4, 5, 6, 6) taken to that layout.
constexpr FaceRow kWedgeFaces[] = {{3, {1, 0, 2}},    {4, {0, 1, 4, 3}}, {4, {1, 2, 5, 4}},
                                   {0, {0, 0, 0, 0}}, {4, {2, 0, 3, 5}}, {3, {3, 4, 5}}};
// Also the source of the wedge rows: face 3 here is 1, 2, 6, 5, and with hexahedral corners 4, 5,
// 6 stored as 3, 4, 5 it becomes 1, 2, 5, 4. Face 4 collapses to an edge in the wedge, hence its
// empty row.
constexpr FaceRow kHexFaces[] = {{4, {1, 0, 3, 2}}, {4, {0, 1, 5, 4}}, {4, {1, 2, 6, 5}},
                                 {4, {2, 3, 7, 6}}, {4, {3, 0, 4, 7}}, {4, {4, 5, 6, 7}}};

template <size_t N>
const FaceRow *
face_row(const FaceRow (&t)[N], int face)
{
  // Deck faces count from 1. The row count comes from the table's type, so a face number past its
  // end gives null instead of a read outside it.
  return face >= 1 && face <= static_cast<int>(N) ? &t[face - 1] : nullptr;
}

void
Import::sfe_line()
{
  char key[TRN_LINE_MAX + 1], label[TRN_LINE_MAX + 1];
  int num = 0, face = 0, kv = 0;
  if (std::sscanf(in.buf, "%255s %d %d %255s %d", key, &num, &face, label, &kv) != 5 ||
      std::strcmp(label, "PRES"))
    return;
  // The values line is taken before the record is judged any further, so that a skipped pressure
  // does not leave its numbers behind for second_pass.
  if (!in.next()) {
    damage("face pressure without its values line");
    return;
  }
  double p[4] = {0, 0, 0, 0};
  const int nv = std::sscanf(in.buf, "%lg %lg %lg %lg", &p[0], &p[1], &p[2], &p[3]);
  if (nv < 1) {
    // The line holds no numbers and probably starts another record, so it is given back for
    // second_pass to handle.
    in.push_back();
    damage("face pressure without its values line");
    return;
  }
  if (kv != 1)
    return;
  // Finds only elements accepted before this line. Dropped elements never entered the hash, so
  // their pressures fall away here.
  const int ei = num >= 0 ? HashRetrieve(elem_hash, num) : -1;
  if (ei < 0 || ei >= accepted)
    return; // not an element of the deck
  const ElemInfo &e = elems[static_cast<size_t>(ei)];
  SfeInfo s{ei, face, 0, {-1, -1, -1, -1}, {0, 0, 0, 0}};
  if (e.type == 1 || e.type == 2) {
    // A surface element has one face whatever the deck says, and its pressure changes sign, unlike
    // that of a solid's face. Corners without a value get 0.
    s.face = 1;
    s.num_node = e.type == 1 ? 3 : 4;
    for (int j = 0; j < s.num_node; ++j) {
      s.node[j] = e.n[j];
      s.pres[j] = j < nv ? -p[j] : 0;
    }
  } else {
    const FaceRow *row = nullptr;
    switch (e.type) {
    case 4:
    case 10:
      row = face_row(kTetFaces, face);
      break;
    case 5:
    case 13:
      row = face_row(kPyramidFaces, face);
      break;
    case 6:
    case 15:
      row = face_row(kWedgeFaces, face);
      break;
    case 8:
    case 20:
      row = face_row(kHexFaces, face);
      break;
    }
    if (!row || row->count == 0)
      return; // a face outside the element's table
    s.num_node = row->count;
    for (int j = 0; j < row->count; ++j) {
      // e.n holds node indices since accept_element, so the record needs no look-up. On a
      // hexahedron, face 2 takes the nodes at 0, 1, 5 and 4.
      s.node[j] = e.n[row->pos[j]];
      s.pres[j] = j < nv ? p[j] : 0;
    }
  }
  sfe.push_back(s);
}

// Element types in block form: a format line, then "number type ..." up to a line of -1.
void
Import::type_block()
{
  if (!in.next()) {
    damage("element type block without its format line");
    return;
  }
  while (true) {
    if (!in.next()) {
      damage("element type block not ended before the end of the deck");
      return;
    }
    ETypeInfo t{0, -1};
    const int got = std::sscanf(in.buf, "%d %d", &t.et_set, &t.etype);
    // The closing line may hold the -1 alone, so this is tested before two values are demanded.
    if (got >= 1 && t.et_set == -1)
      return;
    if (got != 2) {
      damage("element type line that does not read");
      continue;
    }
    etypes.push_back(t);
    last_type = t.etype;
  }
}

void
Import::second_pass()
{
  // The first pass ran to the end of the file. A pushed line from it must not come back, and line
  // numbers in messages have to count from the top again.
  rewind(in.fp);
  in.pushed = false;
  in.line_no = 0;
  // Sized before any record, so that a uniform temperature reaches these entries and node storage
  // seldom has to grow.
  ensure_nodes(static_cast<size_t>(node_size));
  while (in.next()) {
    // The order of the tests matters where one key begins another: ETBLOCK stands before ET and
    // BFUNIF before BF. The blank in "MP ", "D ", "F " and "SFE " keeps longer words out.
    if (in.starts("ETBLOCK")) {
      type_block();
    } else if (in.starts("ET")) {
      char w[TRN_LINE_MAX + 1];
      ETypeInfo t{0, -1};
      if (std::sscanf(in.buf, "%255s %d %d", w, &t.et_set, &t.etype) == 3 &&
          !std::strcmp(w, "ET")) {
        etypes.push_back(t);
        last_type = t.etype;
      }
    } else if (in.starts("NBLOCK")) {
      node_block();
    } else if (in.starts("N R5.2")) {
      single_node(1);
    } else if (in.starts("N R5.3")) {
      single_node(2);
    } else if (in.starts("EBLOCK")) {
      element_block();
    } else if (in.starts("EN R5") && std::strlen(in.buf) >= 12 &&
               !std::strncmp(in.buf + 8, "ATTR", 4)) {
      element_lines();
    } else if (in.starts("CMBLOCK")) {
      component();
    } else if (in.starts("MP ")) {
      char w[2][TRN_LINE_MAX + 1];
      int mat = 0;
      double c[5];
      // A single constant gives four items. More than four means further coefficients, which are
      // only reported.
      if (std::sscanf(in.buf, "%255s %255s %d %lf %lf %lf %lf %lf", w[0], w[1], &mat, &c[0], &c[1],
                      &c[2], &c[3], &c[4]) > 4) {
        utl_echo_printf("extra material data for MP (%d): %s\n", mat, w[1]);
        utl_echo_printf("possible polynomial material definition ignored\n");
      }
    } else if (in.starts("MPTEMP")) {
      mptemp_line();
    } else if (in.starts("MPDATA")) {
      mpdata_line();
    } else if (in.starts("BFUNIF")) {
      bfunif_line();
    } else if (in.starts("BF")) {
      bf_line();
    } else if (in.starts("D ")) {
      dof_line(false);
    } else if (in.starts("F ")) {
      dof_line(true);
    } else if (in.starts("SFE ")) {
      sfe_line();
    }
  }
}

// One value record per node entry: the entry's own node index when it has values, else -1.
template <class Entry, class Fill>
std::vector<FEMDataInfo>
node_values(const std::vector<Entry> &entries, Fill fill)
{
  // Keeps one record per node, in table order, so that a record's position still matches the node
  // index even where it holds nothing.
  std::vector<FEMDataInfo> d(entries.size(), FEMDataInfo{-1, {0, 0, 0, 0, 0, 0}});
  for (size_t i = 0; i < entries.size(); ++i) {
    d[i].node = entries[i].node;
    if (entries[i].node != -1)
      fill(entries[i], d[i].data);
  }
  return d;
}

template <class T>
T *
handed_over(const std::vector<T> &v)
{
  if (v.empty())
    return nullptr;
  // The copy lives in utl_calloc memory because it outlives the import's vectors and passes to the
  // receiver of the model. An empty list is handed over as null.
  T *p = static_cast<T *>(utl_calloc(v.size(), sizeof(T)));
  std::copy(v.begin(), v.end(), p);
  return p;
}

// Material files are named after the deck ("<deck name>_mat_<n>") but made in the directory
// of the other side files: the deck's directory is only read.
std::string
material_prefix(const char *fname, const char *ftmp)
{
  // For a deck "in/part.cdb" and the side-file base "out/job" the result is "out/part.cdb". If the
  // base has no directory, the bare deck name is used.
  const std::string deck = fname ? fname : "";
  const std::string out = ftmp ? ftmp : "";
  const size_t slash = deck.find_last_of('/');
  const std::string name = slash == std::string::npos ? deck : deck.substr(slash + 1);
  const size_t oslash = out.find_last_of('/');
  return oslash == std::string::npos ? name : out.substr(0, oslash + 1) + name;
}

int
run_import(Import &im, FEMData *fem, int num_load_cases, LoadCaseData *load_cases, const char *ftmp)
{
  // The sizes must be known before the second pass, which makes the tables. Nothing is written
  // until both the solids and the damage checks have passed.
  im.first_pass();
  im.second_pass();
  if (im.solids == 0) {
    // A model of surface elements alone is no solid to analyse.
    std::string met;
    for (int t : im.types_met)
      met += (met.empty() ? "" : ", ") + std::to_string(t);
    if (met.empty())
      utl_echo_printf("no element of the deck can be used: nothing imported\n");
    else
      utl_echo_printf("no solid element of the deck can be translated (element types met: "
                      "%s): nothing imported\n",
                      met.c_str());
    return 0;
  }
  if (im.damaged) {
    utl_echo_printf("the deck is damaged or holds records the import cannot use: nothing "
                    "imported\n");
    return 0;
  }
  for (const auto &[type, count] : im.dropped)
    utl_echo_printf("WARNING: %d elements of type %d not translated: dropped\n", count, type);
  if (im.linear_missing + im.linear_corners > 0)
    utl_echo_printf("%d elements of quadratic types read as linear elements (%d with mid-side "
                    "nodes missing, %d written with their corners only)\n",
                    im.linear_missing + im.linear_corners, im.linear_missing, im.linear_corners);
  if (im.nodes_again > 0)
    utl_echo_printf("%d node records repeat a node number given before: the last record of "
                    "each holds\n",
                    im.nodes_again);
  // The node table holds the deck's nodes only: the hash numbers them densely from 0, so the
  // entries that a declared count added after them are empty.
  im.nodes.resize(im.node_of.size());
  // All tables per node are cut to the same length, since they are indexed alike and their sizes
  // go to the writers as n_nodes.
  im.temps.resize(im.node_of.size());
  im.disp.resize(im.node_of.size());
  im.force.resize(im.node_of.size());
  const int n_nodes = static_cast<int>(im.nodes.size());
  const int n_elems = im.accepted;
  // Removes the slot of a refused or dropped element that may stand after the accepted ones.
  im.elems.resize(static_cast<size_t>(n_elems));
  NodeInfo *nodes = im.nodes.data();
  ElemInfo *elems = im.elems.data();

  // Facets and load cases of the caller take node indices.
  for (int f = 0; f < fem->num_facet && fem->facet; ++f) {
    // The ids are replaced in place over (n + 1) by (m + 1) points, with -1 for unknown nodes. The
    // caller's numbers are gone afterwards, even if a side file fails later.
    FacetInfo &fc = fem->facet[f];
    for (int i = 0; fc.node_ids && i <= fc.n; ++i)
      for (int j = 0; fc.node_ids[i] && j <= fc.m; ++j)
        fc.node_ids[i][j] = im.node_index(fc.node_ids[i][j]);
  }
  for (int l = 0; l < num_load_cases && load_cases; ++l)
    for (int k = 0; k < load_cases[l].num_node_forces && load_cases[l].forces; ++k) {
      NodeForceData &f = load_cases[l].forces[k];
      const int idx = im.node_index(f.node_id);
      // A force needs a node that some accepted element uses. Otherwise it is marked as not found
      // and keeps its deck number.
      if (idx < 0 || nodes[idx].used != 1) {
        f.node_fnd = -1;
      } else {
        f.node_id = idx;
        f.node_fnd = 1;
      }
    }

  bool ok = true;
  // Shallow copies: these entries share their arrays with tables until write_materials has run.
  std::vector<MatTemp> complete;
  for (PropertyTable &p : im.tables)
    if (p.complete)
      complete.push_back(p.t);
  if (!complete.empty()) {
    ok = write_materials(material_prefix(im.fname, ftmp).c_str(), im.mat_ids.data(),
                         static_cast<int>(im.mat_ids.size()), complete.data(),
                         static_cast<int>(complete.size())) &&
         ok;
    // The tables' arrays were replaced by their completed forms.
    size_t c = 0;
    // Walks the tables in the same order as the copying above, so each gets its own entry back.
    // Without this ~Import would free the old pointers.
    for (PropertyTable &p : im.tables)
      if (p.complete)
        p.t = complete[c++];
  }

  element_flavor(n_elems, elems, nodes);
  ok = save_elements_linear(n_elems, elems, n_nodes, nodes, ftmp) && ok;

  const std::string base = ftmp ? ftmp : "";
  auto mrp = [&](const char *suffix, const std::vector<FEMDataInfo> &d, std::vector<int> codes,
                 int extrapolate) {
    // The call stands before "&& ok", so a failed file does not keep the remaining ones from being
    // written, and the failure is still remembered.
    ok = save_MRP((base + suffix).c_str(), elems, n_elems, nodes, n_nodes,
                  static_cast<int>(codes.size()), d.data(), codes.data(), extrapolate) &&
         ok;
  };
  if (im.temp_flag)
    mrp("_temperature.mrp",
        node_values(im.temps, [](const BFInfo &b, double *v) { v[0] = b.temp; }), {200}, 0);
  if (im.disp_lines)
    mrp("_disp_bc.mrp",
        node_values(im.disp, [](const DspInfo &d, double *v) { std::copy(d.disp, d.disp + 3, v); }),
        {1, 2, 3}, 1);
  mrp("_force_bc.mrp",
      node_values(im.force,
                  [](const ForceInfo &f, double *v) { std::copy(f.force, f.force + 3, v); }),
      {10, 11, 12}, 1);
  std::vector<DspInfo> dsp(static_cast<size_t>(n_nodes), DspInfo{-1, {0, 0, 0}, {0, 0, 0}});
  // Results are looked for by the deck's name, and their file is written only when some were read.
  if (Trn_AnsysDisplacement(im.fname, n_nodes, im.node_hash, dsp.data()))
    mrp("_disp_res.mrp",
        node_values(dsp, [](const DspInfo &d, double *v) { std::copy(d.disp, d.disp + 3, v); }),
        {1, 2, 3}, 0);
  std::vector<StressInfo> str(static_cast<size_t>(n_nodes), StressInfo{-1, {}, {}});
  if (Trn_AnsysStress(im.fname, n_nodes, nodes, im.node_hash, n_elems, elems, str.data()))
    mrp("_stress_res.mrp",
        node_values(str,
                    [](const StressInfo &s, double *v) { std::copy(s.stress, s.stress + 6, v); }),
        {20, 21, 22, 23, 24, 25}, 0);
  if (!im.sfe.empty())
    ok = save_sfe_MRP((base + "_sfe.mrp").c_str(), nodes, n_nodes, im.sfe.data(),
                      static_cast<int>(im.sfe.size())) &&
         ok;

  // There is a first element, as at least one solid was accepted. Its material stands for the
  // model, and a difference among the others is only reported.
  const int mat_id = elems[0].mat;
  for (int i = 1; i < n_elems; ++i)
    if (elems[i].mat != -1 && elems[i].mat != mat_id) {
      utl_echo_printf("elements have different material ids\n");
      break;
    }
  // Comes after the side files, which were therefore written from the tables as they were read.
  reorder_eleminfo(n_elems, elems, n_nodes, nodes);
  if (!ok) {
    utl_echo_printf("a side file of the import could not be written: nothing imported\n");
    return 0;
  }

  // Filled only now, so a refused import leaves the counts at 0 and the pointers null, as the
  // caller's entry point set them.
  fem->num_node = n_nodes;
  fem->node_info = handed_over(im.nodes);
  fem->num_elem = n_elems;
  fem->elem_info = handed_over(im.elems);
  fem->mat_id = mat_id;
  fem->num_cm = static_cast<int>(im.cm.size());
  fem->cm_id = handed_over(im.cm);
  return 1;
}

} // namespace

// Returns 1 with the model in fem_data or 0 with its outputs empty. The deck is read twice, so fdi
// must allow rewinding. Facets and load cases are input that run_import changes from node numbers
// to node indices.
int
Trn_ReadAnsysCdb(FILE *fdi,
                 const char *fname,
                 FEMData *fem_data,
                 int num_cm,
                 const char *const *cm_name,
                 int num_load_cases,
                 LoadCaseData *load_cases,
                 const char *ftmp)
{
  // Only the outputs are cleared below. The facets in fem_data come from the caller and must
  // survive.
  if (!fem_data)
    return 0;
  fem_data->num_node = 0;
  fem_data->node_info = nullptr;
  fem_data->num_elem = 0;
  fem_data->elem_info = nullptr;
  fem_data->mat_id = 0;
  fem_data->num_cm = 0;
  fem_data->cm_id = nullptr;
  if (!fdi) {
    utl_echo_printf("no deck to import\n");
    return 0;
  }
  try {
    // Lives inside the try block, so an exception destroys it, and frees its tables and hashes,
    // before the message is printed.
    Import im;
    im.in.fp = fdi;
    im.fname = fname ? fname : "";
    for (int i = 0; i < num_cm && cm_name; ++i)
      if (cm_name[i])
        im.cm_names.emplace_back(cm_name[i]);
    // Without a usable name from the caller, the component CUT_SURF is looked for.
    if (im.cm_names.empty())
      im.cm_names.emplace_back("CUT_SURF");
    im.node_hash = NewHashTable();
    im.elem_hash = NewHashTable();
    return run_import(im, fem_data, num_load_cases, load_cases, ftmp);
  } catch (const std::bad_alloc &) {
    utl_echo_printf("out of memory while importing %s\n", fname ? fname : "the deck");
    return 0;
  }
}
