// DIANA mesh files and MARC input files to the connectivity file: their coordinate and
// connectivity blocks, with the twenty-node (DIANA) and eight-node (MARC) bricks they hold.
#include "Trn/zr_trn.h"
#include "Trn/zr_trn_int.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace zr_trn;

namespace {

// Reads DIANA or MARC mesh text into vectors of nodes and eight-node bricks, then hands both to
// write_bricks, which checks them against each other before it writes the connectivity file. The
// DIANA reader makes a single pass, and the line that ends a block goes back to its outer loop.
// The MARC reader passes twice, first for the SIZING counts and then for the blocks, so its input
// stream has to be seekable. A refused input returns 0 with a message before any text goes to the
// output stream.
struct Node {
  int num;
  double x[3];
};
// n is already in the order that goes to the file; any reordering of corners is done by the reader
// that fills it.
struct Brick {
  int num;
  int n[8];
};

// Rows reserved ahead of reading from a count the file declares.
constexpr int kReserveMax = 1 << 20;

// Checks that every brick node has a node line and writes the file: header, bricks, nodes.
int
write_bricks(FILE *fdo,
             const std::vector<Brick> &bricks,
             const std::vector<Node> &nodes,
             const char *verify,
             const char *who)
{
  std::map<int, int> known;
  int max_node = 0;
  for (const Node &nd : nodes) {
    // Only the key counts: the map serves as the set of defined node numbers, and its value is not
    // read.
    known[nd.num] = 1;
    // The header's third number is the highest node number, not a count: nodes 1, 2 and 40 give a
    // node count of 3 and a maximum of 40.
    max_node = std::max(max_node, nd.num);
  }
  if (bricks.empty()) {
    say("%s: no element found\n", who);
    return 0;
  }
  for (const Brick &b : bricks)
    for (int k = 0; k < 8; ++k)
      if (!known.count(b.n[k])) {
        say("%s: element %d uses node %d, which has no coordinates\n", who, b.num, b.n[k]);
        return 0;
      }
  if (!nodes.empty() && std::min_element(nodes.begin(), nodes.end(), [](auto &a, auto &b) {
                          return a.num < b.num;
                        })->num < 0) {
    say("%s: negative node number\n", who);
    return 0;
  }
  std::string out;
  appendf(out, "%d %d %d\n", static_cast<int>(bricks.size()), static_cast<int>(nodes.size()),
          max_node);
  for (const Brick &b : bricks) {
    say("%s\n", verify);
    appendf(out, "%d %d %d %d %d %d %d %d %d %d\n", b.num, 8, b.n[0], b.n[1], b.n[2], b.n[3],
            b.n[4], b.n[5], b.n[6], b.n[7]);
  }
  // 17 significant digits let a double be read back unchanged.
  for (const Node &nd : nodes)
    appendf(out, "%d %.17g %.17g %.17g\n", nd.num, nd.x[0], nd.x[1], nd.x[2]);
  return put_text(fdo, out, who);
}

std::string
commas_as_blanks(std::string s)
{
  std::replace(s.begin(), s.end(), ',', ' ');
  return s;
}

} // namespace

// Returns 1 with the value, or 0 with *value left at 0. A blank field counts as a failure here,
// whereas NasFloat reads it as zero.
int
MarcFloat(const char *buff, int num, double *value)
{
  *value = 0;
  char field[20];
  const int n = std::max(0, std::min(num, 19));
  int len = 0;
  while (len < n && buff[len] != '\0')
    ++len;
  std::memcpy(field, buff, static_cast<size_t>(len));
  field[len] = '\0';
  const char *p = field;
  while (*p == ' ' || *p == '\t')
    ++p;
  double sign = 1;
  if (*p == '-') {
    sign = -1;
    ++p;
  }
  if (*p == '\0')
    return 0;
  // The search begins one character in, so that a leading plus is not taken for the start of an
  // exponent; a leading minus has been stripped already.
  const char *exp = std::strchr(p + 1, '+');
  if (!exp)
    exp = std::strchr(p + 1, '-');
  char *end = nullptr;
  double mantissa = std::strtod(p, &end);
  if (end == p)
    return 0;
  if (exp) {
    char *eend = nullptr;
    const long e = std::strtol(exp, &eend, 10);
    // The bound keeps the power of ten finite, but the product can still overflow: 9.9+308 passes
    // here and is refused by the finite check below.
    if (eend == exp || e > 308 || e < -308)
      return 0;
    // The mantissa is parsed again from the text before the exponent's sign, so the exponent is
    // applied once. "1.5-3" gives head "1.5" and e = -3, hence 0.0015; for "1.5E-3" the head is
    // "1.5E", which strtod also reads as 1.5.
    std::string head(p, static_cast<size_t>(exp - p));
    mantissa = std::strtod(head.c_str(), &end);
    mantissa *= std::pow(10.0, static_cast<double>(e));
  }
  if (!std::isfinite(mantissa))
    return 0;
  *value = sign * mantissa;
  return 1;
}

int
Trn_DianaToConn(FILE *fdi, FILE *fdo)
{
  std::vector<Node> nodes;
  std::vector<Brick> bricks;
  std::string line;
  bool pending = false;
  for (;;) {
    if (!pending && !read_line(fdi, line))
      break;
    pending = false;
    const std::string u = upper_prefix(line, 10);
    if (u.rfind("'COORDI", 0) == 0) {
      while (read_line(fdi, line)) {
        Scanner s(line);
        Node nd{};
        // The block has no declared length: the first line that is not an integer and three
        // numbers ends it, and that line may itself be the next keyword.
        if (!s.next_int(nd.num) || !s.next_double(nd.x[0]) || !s.next_double(nd.x[1]) ||
            !s.next_double(nd.x[2])) {
          pending = true; // the line after the block is examined in its turn
          break;
        }
        nodes.push_back(nd);
      }
      continue;
    }
    if (u.rfind("CONNEC", 0) == 0) {
      std::string second;
      while (read_line(fdi, line)) {
        Scanner s(line);
        int num = 0, n[20];
        std::string type;
        bool first_ok = s.next_int(num) && s.next_word(type);
        for (int k = 0; first_ok && k < 10; ++k)
          first_ok = s.next_int(n[k]);
        if (!first_ok) {
          pending = true;
          break;
        }
        // An element takes two lines, ten nodes on each, so a missing second line is an error and
        // not the end of the block.
        if (!read_line(fdi, second)) {
          say("DIANA file ends inside element %d\n", num);
          return 0;
        }
        Scanner s2(second);
        bool second_ok = true;
        for (int k = 10; second_ok && k < 20; ++k)
          second_ok = s2.next_int(n[k]);
        if (!second_ok) {
          say("DIANA file: element %d lacks its second line of nodes\n", num);
          return 0;
        }
        if (upper_prefix(type, type.size()).rfind("CHX60", 0) != 0) {
          say("Unknown element type (%d).\n", num);
          say("DIANA file: element %d of type %s is not supported\n", num, type.c_str());
          return 0;
        }
        // Keeps the eight corners, drops the twelve nodes between them and walks each ring the
        // other way round. Nodes numbered 1 to 20 come out as 1 7 5 3 13 19 17 15.
        bricks.push_back(Brick{num, {n[0], n[6], n[4], n[2], n[12], n[18], n[16], n[14]}});
      }
      continue;
    }
  }
  return write_bricks(fdo, bricks, nodes, "Verify element node order", "Trn_DianaToConn");
}

int
Trn_MarcToConn(FILE *fdi, FILE *fdo)
{
  int num_elems = 0, num_nodes = 0;
  std::string line;
  while (read_line(fdi, line)) {
    const std::string u = upper_prefix(commas_as_blanks(line), 8);
    if (u.rfind("SIZING", 0) == 0) {
      // Scanning starts at index 7, past the six-letter keyword and its separator. The first
      // number is read only to reach the element and node counts.
      Scanner s(u, false, 7);
      int a = 0;
      if (!s.next_int(a) || !s.next_int(num_elems) || !s.next_int(num_nodes) || num_elems < 0 ||
          num_nodes < 0) {
        say("MARC file: unreadable SIZING line\n");
        return 0;
      }
      break;
    }
  }
  // SIZING may stand anywhere in the file, so the blocks are read from the top again.
  std::rewind(fdi);
  std::vector<Node> nodes;
  std::vector<Brick> bricks;
  while (read_line(fdi, line)) {
    const std::string u = upper_prefix(line, 12);
    if (u.rfind("COORDINATES", 0) == 0) {
      std::string head;
      int v[4] = {0, 0, 0, 0};
      if (!read_line(fdi, head)) {
        say("MARC file ends after COORDINATES\n");
        return 0;
      }
      Scanner hs(commas_as_blanks(head));
      for (int k = 0; k < 4 && hs.next_int(v[k]); ++k) {
      }
      // Without a count from SIZING, the second number of the block's own header line is used.
      if (num_nodes == 0)
        num_nodes = v[1];
      if (num_nodes < 0) {
        say("MARC file: negative node count\n");
        return 0;
      }
      // A declared count of 5000000 reserves 1048576 rows; the vector grows beyond that only as
      // lines really arrive.
      nodes.reserve(static_cast<size_t>(std::min(num_nodes, kReserveMax)));
      for (int i = 0; i < num_nodes; ++i) {
        std::string l;
        if (!read_line(fdi, l)) {
          say("MARC file ends after %d of %d node lines\n", i, num_nodes);
          return 0;
        }
        const std::string c = commas_as_blanks(l);
        Scanner s(c);
        Node nd{};
        std::string w[3];
        // Coordinates are taken as words so that MarcFloat can read exponents written without a
        // letter, such as 1.5-3.
        if (!s.next_int(nd.num) || !s.next_word(w[0]) || !s.next_word(w[1]) || !s.next_word(w[2])) {
          say("MARC file: unreadable node line %d\n", i + 1);
          return 0;
        }
        for (int k = 0; k < 3; ++k)
          if (!MarcFloat(w[k].c_str(), static_cast<int>(w[k].size()), &nd.x[k])) {
            say("MARC file: unreadable coordinate of node %d\n", nd.num);
            return 0;
          }
        nodes.push_back(nd);
      }
    } else if (u.rfind("CONNECTIVITY", 0) == 0) {
      std::string head;
      int v[3] = {0, 0, 0};
      if (!read_line(fdi, head)) {
        say("MARC file ends after CONNECTIVITY\n");
        return 0;
      }
      Scanner hs(commas_as_blanks(head));
      for (int k = 0; k < 3 && hs.next_int(v[k]); ++k) {
      }
      // Here the fallback is the first number of the header line, not the second as for nodes.
      if (num_elems == 0)
        num_elems = v[0];
      if (num_elems < 0) {
        say("MARC file: negative element count\n");
        return 0;
      }
      bricks.reserve(static_cast<size_t>(std::min(num_elems, kReserveMax)));
      for (int i = 0; i < num_elems; ++i) {
        std::string l;
        if (!read_line(fdi, l)) {
          say("MARC file ends after %d of %d element lines\n", i, num_elems);
          return 0;
        }
        const std::string c = commas_as_blanks(l);
        Scanner s(c);
        Brick b{};
        int type = 0;
        if (!s.next_int(b.num) || !s.next_int(type)) {
          say("MARC file: unreadable element line %d\n", i + 1);
          return 0;
        }
        if (type != 7) {
          say("Unknown element type (%d).\n", type);
          say("MARC file: element %d of type %d is not supported\n", b.num, type);
          return 0;
        }
        for (int k = 0; k < 8; ++k)
          if (!s.next_int(b.n[k])) {
            say("MARC file: element %d lacks node %d of 8\n", b.num, k + 1);
            return 0;
          }
        // The corners stay in the order of the file, unlike those of the DIANA reader.
        bricks.push_back(b);
      }
    }
  }
  return write_bricks(fdo, bricks, nodes, "Verify node order", "Trn_MarcToConn");
}
