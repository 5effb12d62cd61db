// ABAQUS input decks to the connectivity file: the *NODE blocks and the *ELEMENT sections of
// the solid and shell types the shell extraction knows.
#include "Trn/zr_trn.h"
#include "Trn/zr_trn_int.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zr_trn;

namespace {

// Turns an ABAQUS deck into connectivity text in one pass over its lines, followed by checks and
// output. A keyword line sets the current block and, through keyword_of and rule_of, the rule that
// says how many numbers an element takes; the data lines after it fill the node and element lists
// under that state. Unsupported solids are refused and the nodes to be written are looked up
// before any text is built. The text goes to fdo in a single call at the end, so a refused deck
// returns 0 with no output.
enum class Kind { none, brick, wedge, tet, brick20, tet10, tri, quad };

struct TypeRule {
  const char *prefix;
  Kind kind;
  int nodes; // node numbers on the element's data lines
};
// First matching prefix of the element type, upper case (C3D8 covers C3D8R and C3D8I).
constexpr TypeRule kTypes[] = {
    {"C3D20", Kind::brick20, 20}, {"C3D10", Kind::tet10, 10}, {"C3D8", Kind::brick, 8},
    {"C3D6", Kind::wedge, 6},     {"C3D4", Kind::tet, 4},     {"S3", Kind::tri, 3},
    {"S4", Kind::quad, 4},
};

const TypeRule *
rule_of(const std::string &type)
{
  // No prefix in the table begins another, so the order of entries does not matter yet; a new
  // entry that is the start of a longer one must stand after it.
  for (const TypeRule &r : kTypes)
    if (type.rfind(r.prefix, 0) == 0)
      return &r;
  return nullptr;
}

struct Elem {
  int num;
  Kind kind;
  // Filled in deck order up to the rule's node count; the rest stay 0.
  int n[20];
};
struct Node {
  int num;
  double x, y, z;
};

std::string
trim(const std::string &s)
{
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos)
    return "";
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// The keyword of a keyword line in upper case ("NODE", "ELEMENT", "NODE PRINT") and the value
// of its TYPE parameter.
void
keyword_of(const std::string &line, std::string &name, std::string &type)
{
  const std::string u = upper_prefix(line, line.size());
  const size_t comma = u.find(',');
  // The '*' is skipped and the name ends at the first comma: "*Element, type=C3D8R, elset=E1"
  // gives ELEMENT here and C3D8R from the loop below.
  name = trim(u.substr(1, comma == std::string::npos ? std::string::npos : comma - 1));
  type.clear();
  size_t at = comma;
  while (at != std::string::npos) {
    const size_t next = u.find(',', at + 1);
    const std::string param =
        trim(u.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
    const size_t eq = param.find('=');
    if (eq != std::string::npos && trim(param.substr(0, eq)) == "TYPE")
      type = trim(param.substr(eq + 1));
    at = next;
  }
}

bool
is_comment(const std::string &line)
{
  return line.rfind("**", 0) == 0;
}

bool
is_solid_type(const std::string &type)
{
  return type.rfind("C3D", 0) == 0;
}

} // namespace

int
Trn_AbaqusToConn(FILE *fdi, FILE *fdo)
{
  enum class Block { none, nodes, elements, skipped };
  Block block = Block::none;
  const TypeRule *rule = nullptr; // of the current element keyword
  std::string type;
  bool last_was_shell = false;
  std::vector<Node> nodes;
  std::vector<Elem> elems;
  std::map<std::string, int> ignored; // element types left out, with their data lines
  std::string line;
  int line_no = 0;
  bool pending = false; // a line waiting to be examined (read ahead while gathering values)
  for (;;) {
    if (!pending) {
      if (!read_line(fdi, line))
        break;
      ++line_no;
    }
    pending = false;
    // Comments must be dropped before the keyword test, because "**" starts with '*' too and would
    // end the current block.
    if (is_comment(line) || trim(line).empty())
      continue;
    if (line[0] == '*') {
      std::string name;
      keyword_of(line, name, type);
      // Any other keyword leaves the block at none, so its data lines are passed over until the
      // next *NODE or *ELEMENT.
      block = Block::none;
      if (name == "NODE") {
        block = Block::nodes;
      } else if (name == "ELEMENT") {
        rule = rule_of(type);
        block = rule ? Block::elements : Block::skipped;
        if (rule)
          last_was_shell = rule->kind == Kind::tri || rule->kind == Kind::quad;
      }
      continue;
    }
    if (block == Block::nodes) {
      Scanner s(line, true);
      Node nd{0, 0, 0, 0};
      if (!s.next_int(nd.num) || !s.next_double(nd.x) || !s.next_double(nd.y)) {
        say("ABAQUS deck line %d: no node number and coordinates\n", line_no);
        return 0;
      }
      // Number, x and y are required, but a planar deck may leave z out.
      if (!s.next_double(nd.z))
        nd.z = 0;
      if (nd.num >= 0)
        nodes.push_back(nd);
      continue;
    }
    if (block == Block::skipped) {
      // Counts data lines, not elements: without a rule there is no telling where an element's
      // continuation lines end.
      ignored[type.empty() ? "(no type)" : type]++;
      continue;
    }
    if (block != Block::elements)
      continue;
    // An element's values, gathered across continuation lines until all are there.
    std::vector<int> v;
    // The element number comes before its nodes, so a C3D20 needs 21 values, for example 16 on one
    // line and 5 on the next.
    const int want = 1 + rule->nodes;
    const int start_line = line_no;
    for (;;) {
      Scanner s(line, true);
      // Stops at the wanted count, so a surplus value stays on the line and makes the at_end test
      // below refuse it.
      for (int x; static_cast<int>(v.size()) < want && s.next_int(x);)
        v.push_back(x);
      if (!s.at_end()) {
        say("ABAQUS deck line %d: unreadable element data\n", line_no);
        return 0;
      }
      if (static_cast<int>(v.size()) >= want)
        break;
      if (!read_line(fdi, line)) {
        say("ABAQUS deck ends inside element %d (line %d)\n", v.empty() ? 0 : v[0], start_line);
        return 0;
      }
      ++line_no;
      if (line[0] == '*' && !is_comment(line)) {
        say("ABAQUS deck line %d: element %d of type %s has %zu of %d nodes\n", start_line,
            v.empty() ? 0 : v[0], type.c_str(), v.empty() ? 0 : v.size() - 1, rule->nodes);
        return 0;
      }
    }
    Elem e{v[0], rule->kind, {}};
    for (int k = 0; k < rule->nodes; ++k) {
      e.n[k] = v[static_cast<size_t>(k) + 1];
      if (e.n[k] < 0) {
        say("ABAQUS deck line %d: element %d has node number %d\n", start_line, e.num, e.n[k]);
        return 0;
      }
    }
    elems.push_back(e);
  }

  // Leaving out a solid would leave a hole in the body, so a C3D15 with data lines stops the
  // translation; other unknown types are only reported further down.
  for (const auto &[t, count] : ignored)
    if (is_solid_type(t)) {
      say("ABAQUS deck: element type %s is not supported (%d data lines)\n", t.c_str(), count);
      return 0;
    }
  if (elems.empty()) {
    std::string found;
    for (const auto &[t, count] : ignored)
      found += (found.empty() ? "" : ", ") + t;
    say("ABAQUS deck: no element of a supported type%s%s%s\n", found.empty() ? "" : " (found ",
        found.c_str(), found.empty() ? "" : ")");
    return 0;
  }
  for (const auto &[t, count] : ignored)
    say("ABAQUS deck: elements of type %s left out (%d data lines)\n", t.c_str(), count);
  std::set<int> known;
  int max_node = 0;
  for (const Node &nd : nodes) {
    known.insert(nd.num);
    max_node = std::max(max_node, nd.num);
  }
  for (const Elem &e : elems) {
    // Only nodes that get written must exist: the eight corners of a 20-node brick, but all ten
    // nodes of a 10-node tetrahedron.
    const int n = e.kind == Kind::brick20 ? 8 : e.kind == Kind::tet10 ? 10 : 0;
    int count = n;
    if (!n)
      count = e.kind == Kind::brick ? 8 : e.kind == Kind::wedge ? 6 : e.kind == Kind::tri ? 3 : 4;
    for (int k = 0; k < count; ++k)
      if (!known.count(e.n[k])) {
        say("ABAQUS deck: element %d uses node %d, which no *NODE line gives\n", e.num, e.n[k]);
        return 0;
      }
  }

  std::string out;
  const int ne = static_cast<int>(elems.size()), nn = static_cast<int>(nodes.size());
  // The last supported *ELEMENT keyword decides whether the header gets the fourth value 2.
  if (last_was_shell)
    appendf(out, "%d %d %d %d\n", ne, nn, max_node, 2);
  else
    appendf(out, "%d %d %d\n", ne, nn, max_node);
  for (const Elem &e : elems) {
    const int *n = e.n;
    switch (e.kind) {
    case Kind::tri:
      appendf(out, "%d %d %d %d %d\n", e.num, 3, n[0], n[1], n[2]);
      break;
    case Kind::quad:
      appendf(out, "%d %d %d %d %d %d\n", e.num, 4, n[0], n[1], n[2], n[3]);
      break;
    case Kind::tet:
      appendf(out, "%d %d %d %d %d %d\n", e.num, 4, n[0], n[1], n[2], n[3]);
      break;
    case Kind::wedge:
      // Both triangles are reversed together, so each upper node stays paired with the lower one
      // it belongs to: 1 2 3 4 5 6 becomes 1 3 2 4 6 5.
      appendf(out, "%d %d %d %d %d %d %d %d\n", e.num, 6, n[0], n[2], n[1], n[3], n[5], n[4]);
      break;
    case Kind::brick:
    case Kind::brick20:
      // Same reversal for the two quadrilaterals: 1 to 8 becomes 1 4 3 2 5 8 7 6, with the
      // mid-side nodes of a 20-node brick left out.
      appendf(out, "%d %d %d %d %d %d %d %d %d %d\n", e.num, 8, n[0], n[3], n[2], n[1], n[4], n[7],
              n[6], n[5]);
      break;
    case Kind::tet10:
      // The count field is 4, the corners, although six mid-edge nodes follow on the same line.
      appendf(out, "%d %d %d %d %d %d %d %d %d %d %d %d\n", e.num, 4, n[0], n[1], n[2], n[3], n[4],
              n[5], n[6], n[7], n[8], n[9]);
      break;
    case Kind::none:
      break;
    }
  }
  for (const Node &nd : nodes)
    appendf(out, "%d %.17g %.17g %.17g\n", nd.num, nd.x, nd.y, nd.z);
  return put_text(fdo, out, "Trn_AbaqusToConn");
}
