// PATRAN neutral files to the connectivity file: the title, summary, node and element packets,
// with the tetrahedra, wedges and hexahedra among the elements.
#include "Trn/zr_trn.h"
#include "Trn/zr_trn_int.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zr_trn;

namespace {

// Turns a PATRAN neutral file into connectivity text by reading the whole input into lines, then
// walking it packet by packet with one shared cursor. Each header card is offered to the four
// packet readers in turn; the one that recognises its type moves the cursor past its data cards
// and stores any nodes or solids it holds. Packets that none of them takes are skipped by their
// card count. After the walk the tables are checked against each other, and only then is the
// output built as one string and written, so refused input leaves the output untouched.
enum class Kind { tet, tet10, wedge, brick };
// num is the element's place among the solids kept, from 1, not its number in the neutral file.
// Only the first corner_count(kind) entries of n are filled; the others stay 0.
struct Elem {
  int num;
  Kind kind;
  int n[10];
  int mat;
};
struct Node {
  int num;
  double x[3];
};

// The neutral file as lines, with the tables that its packets fill.
struct PatranInput {
  std::vector<std::string> lines;
  size_t next = 0; // the line after the header card being handled
  std::vector<Node> nodes;
  std::vector<Elem> elems;
  std::map<int, int> dropped; // element shapes that are no solids, with their counts
};

std::string
column(const std::string &line, size_t from, size_t width)
{
  // A card may be shorter than its fields, so a field past the end is an empty string; the test
  // also keeps substr from throwing on a start beyond the line.
  return from < line.size() ? line.substr(from, width) : std::string();
}

// The integer of a fixed field (blank is 0): false when it holds anything else.
bool
int_field(const std::string &line, size_t from, size_t width, int &v)
{
  const std::string f = column(line, from, width);
  Scanner s(f);
  v = 0;
  if (s.at_end())
    return true;
  return s.next_int(v) && s.at_end();
}
bool
real_field(const std::string &line, size_t from, size_t width, double &v)
{
  const std::string f = column(line, from, width);
  Scanner s(f);
  v = 0;
  if (s.at_end())
    return true;
  return s.next_double(v) && s.at_end();
}

// The header card: packet type (columns 1-2), then ID, IV, KC, N1..N5 in 8-column fields.
struct Header {
  int type = 0, id = 0, iv = 0, kc = 0, n[5] = {0, 0, 0, 0, 0};
};
bool
read_header(const std::string &buff, Header &h)
{
  if (!int_field(buff, 0, 2, h.type))
    return false;
  // The eight fields lie side by side from offset 2: field k starts at 2 + 8k, so IV (k = 1) is at
  // 10 and N5 (k = 7) at 58.
  int *f[8] = {&h.id, &h.iv, &h.kc, &h.n[0], &h.n[1], &h.n[2], &h.n[3], &h.n[4]};
  for (int k = 0; k < 8; ++k)
    if (!int_field(buff, 2 + 8 * static_cast<size_t>(k), 8, *f[k]))
      return false;
  return true;
}

// The next data card of the packet begun at line header_line; false at the end of the file.
bool
data_card(PatranInput &p, std::string &card, int header_line)
{
  if (p.next >= p.lines.size()) {
    say("PATRAN neutral file ends inside the packet of line %d\n", header_line);
    return false;
  }
  card = p.lines[p.next++];
  return true;
}

// Each of the four answers 0 when the packet was taken, -1 when its header card is not one of
// its kind, -2 when the packet is damaged (the reason printed).
int
read_title_card(PatranInput &p, const std::string &buff)
{
  Header h;
  // The cursor already stands past the header, so its value equals the header's line number
  // counted from 1: a header at index 0 gives 1.
  const int at = static_cast<int>(p.next);
  if (!read_header(buff, h) || h.type != 25)
    return -1;
  if (h.kc != 1) {
    say("PATRAN neutral file line %d: title packet with %d cards (1 expected)\n", at, h.kc);
    return -2;
  }
  std::string card;
  return data_card(p, card, at) ? 0 : -2;
}

int
read_summary_data(PatranInput &p, const std::string &buff)
{
  Header h;
  const int at = static_cast<int>(p.next);
  if (!read_header(buff, h) || h.type != 26)
    return -1;
  if (h.kc != 1) {
    say("PATRAN neutral file line %d: summary packet with %d cards (1 expected)\n", at, h.kc);
    return -2;
  }
  std::string card;
  return data_card(p, card, at) ? 0 : -2;
}

int
read_node_data(PatranInput &p, const std::string &buff)
{
  Header h;
  const int at = static_cast<int>(p.next);
  if (!read_header(buff, h) || h.type != 1)
    return -1;
  if (h.kc != 2 || h.id <= 0) {
    say("PATRAN neutral file line %d: node packet %d with %d cards (2 expected)\n", at, h.id, h.kc);
    return -2;
  }
  std::string card, second;
  // Both cards must be taken though only the first holds coordinates; a second card left behind
  // would be read as the next header.
  if (!data_card(p, card, at) || !data_card(p, second, at))
    return -2;
  Node nd{h.id, {0, 0, 0}};
  for (int k = 0; k < 3; ++k)
    if (!real_field(card, 16 * static_cast<size_t>(k), 16, nd.x[k])) {
      say("PATRAN neutral file line %d: unreadable coordinates of node %d\n", at + 1, h.id);
      return -2;
    }
  p.nodes.push_back(nd);
  return 0;
}

int
read_element_data(PatranInput &p, const std::string &buff)
{
  Header h;
  const int at = static_cast<int>(p.next);
  if (!read_header(buff, h) || h.type != 2)
    return -1;
  std::string card;
  if (!data_card(p, card, at))
    return -2;
  int nodes = 0, config = 0, pid = 0, ceid = 0;
  if (!int_field(card, 0, 8, nodes) || !int_field(card, 8, 8, config) ||
      !int_field(card, 16, 8, pid) || !int_field(card, 24, 8, ceid) || nodes < 0 || nodes > 1000 ||
      h.n[0] < 0 || h.n[0] > 100000) {
    say("PATRAN neutral file line %d: unreadable element packet %d\n", at, h.id);
    return -2;
  }
  // Divisions rounded up: a card holds ten node numbers or five of the N1 values. A 20-node brick
  // with N1 = 6 has 2 node cards and 2 value cards, so KC must be 5 with the element card.
  const int node_cards = (nodes + 9) / 10, prop_cards = (h.n[0] + 4) / 5;
  if (h.kc != node_cards + prop_cards + 1) {
    say("PATRAN neutral file line %d: element packet %d with %d cards (%d expected)\n", at, h.id,
        h.kc, node_cards + prop_cards + 1);
    return -2;
  }
  std::vector<int> n;
  for (int c = 0; c < node_cards; ++c) {
    if (!data_card(p, card, at))
      return -2;
    for (int k = 0; k < 10 && static_cast<int>(n.size()) < nodes; ++k) {
      int v = 0;
      if (!int_field(card, 8 * static_cast<size_t>(k), 8, v)) {
        say("PATRAN neutral file line %d: unreadable node of element %d\n", at, h.id);
        return -2;
      }
      n.push_back(v);
    }
  }
  for (int c = 0; c < prop_cards; ++c)
    if (!data_card(p, card, at))
      return -2;
  // Decided after all cards of the packet are consumed, so that a shape left out still leaves the
  // cursor on the next header.
  if (h.iv != 5 && h.iv != 7 && h.iv != 8) {
    p.dropped[h.iv]++;
    return 0;
  }
  const bool fits = (h.iv == 5 && (nodes == 4 || nodes == 10)) ||
                    (h.iv == 7 && (nodes == 6 || nodes == 15)) ||
                    (h.iv == 8 && (nodes == 8 || nodes == 20));
  if (!fits) {
    say("Invalid element type with %d nodes\n", nodes);
    say("PATRAN neutral file line %d: element %d of shape %d refused\n", at, h.id, h.iv);
    return -2;
  }
  // A blank or cut-off field was read as 0, so the missing node numbers of a solid are caught
  // here.
  for (int v : n)
    if (v <= 0) {
      say("PATRAN neutral file line %d: element %d has node number %d\n", at, h.id, v);
      return -2;
    }
  Elem e{static_cast<int>(p.elems.size()) + 1, Kind::brick, {}, pid};
  if (nodes == 10) {
    e.kind = Kind::tet10;
    // The mid-side nodes are kept and placed between the corners: corners 0, 1, 2, 3 of the card
    // go to places 0, 2, 4, 9, where the face table of the shell extraction looks for them.
    const int order[10] = {0, 4, 1, 5, 2, 6, 7, 8, 9, 3};
    for (int k = 0; k < 10; ++k)
      e.n[k] = n[static_cast<size_t>(order[k])];
  } else {
    e.kind = nodes == 4 ? Kind::tet : h.iv == 7 ? Kind::wedge : Kind::brick;
    // Corners come first on the card, so a 15-node wedge is cut to its first 6 nodes and a 20-node
    // brick to its first 8.
    const int corners = nodes == 4 ? 4 : h.iv == 7 ? 6 : 8;
    std::copy(n.begin(), n.begin() + corners, e.n);
  }
  p.elems.push_back(e);
  return 0;
}

int
corner_count(Kind k)
{
  return k == Kind::tet ? 4 : k == Kind::tet10 ? 10 : k == Kind::wedge ? 6 : 8;
}

} // namespace

int
Trn_PatranToConn(FILE *fdi, FILE *fdo)
{
  PatranInput p;
  for (std::string line; read_line(fdi, line);)
    p.lines.push_back(line);
  while (p.next < p.lines.size()) {
    const std::string buff = p.lines[p.next++];
    const int at = static_cast<int>(p.next);
    Header h;
    if (!read_header(buff, h)) {
      say("PATRAN neutral file line %d: no packet header\n", at);
      return 0;
    }
    if (h.type == 99)
      break;
    int r = -1;
    // A reader that answers -1 has not moved the cursor, so the next one starts from the same
    // state.
    for (auto reader : {read_title_card, read_summary_data, read_node_data, read_element_data})
      if ((r = reader(p, buff)) != -1)
        break;
    if (r == -2)
      return 0;
    if (r == -1) {
      // Another packet (materials, properties, loads and the like): its KC cards are skipped.
      if (h.kc < 0 || p.lines.size() - p.next < static_cast<size_t>(h.kc)) {
        say("PATRAN neutral file line %d: packet %d with %d cards runs past the end\n", at, h.type,
            h.kc);
        return 0;
      }
      p.next += static_cast<size_t>(h.kc);
    }
  }
  for (const auto &[iv, count] : p.dropped)
    say("PATRAN neutral file: %d elements of shape %d (no solid) left out\n", count, iv);
  if (p.elems.empty()) {
    say("PATRAN neutral file: no tetrahedron, wedge or hexahedron element found\n");
    return 0;
  }
  std::set<int> known;
  int max_node = 0;
  for (const Node &nd : p.nodes) {
    if (!known.insert(nd.num).second) {
      say("PATRAN neutral file: node %d given twice\n", nd.num);
      return 0;
    }
    max_node = std::max(max_node, nd.num);
  }
  // Only the nodes kept in an element are looked up; a mid-side node that was cut off may lack a
  // packet.
  for (const Elem &e : p.elems)
    for (int k = 0; k < corner_count(e.kind); ++k)
      if (!known.count(e.n[k])) {
        say("PATRAN neutral file: element %d uses node %d, which no node packet gives\n", e.num,
            e.n[k]);
        return 0;
      }

  std::string out;
  // The largest node number may exceed the node count: nodes 1, 2 and 900 give 3 and 900.
  appendf(out, "%d %d %d\n", static_cast<int>(p.elems.size()), static_cast<int>(p.nodes.size()),
          max_node);
  for (const Elem &e : p.elems) {
    const int *n = e.n;
    switch (e.kind) {
    case Kind::tet:
      appendf(out, "%d %d %d %d %d %d\n", e.num, 4, n[0], n[1], n[2], n[3]);
      break;
    case Kind::wedge:
      // Each triangle is walked the other way round: n0 n1 n2 becomes n0 n2 n1. The two rings of a
      // brick are turned likewise, while tetrahedra keep their order.
      appendf(out, "%d %d %d %d %d %d %d %d\n", e.num, 6, n[0], n[2], n[1], n[3], n[5], n[4]);
      break;
    case Kind::brick:
      appendf(out, "%d %d %d %d %d %d %d %d %d %d\n", e.num, 8, n[0], n[3], n[2], n[1], n[4], n[7],
              n[6], n[5]);
      break;
    case Kind::tet10:
      appendf(out, "%d %d %d %d %d %d %d %d %d %d %d %d\n", e.num, 10, n[0], n[1], n[2], n[3], n[4],
              n[5], n[6], n[7], n[8], n[9]);
      break;
    }
  }
  // Seventeen digits bring a double back unchanged when the text is read again.
  for (const Node &nd : p.nodes)
    appendf(out, "%d %.17g %.17g %.17g\n", nd.num, nd.x[0], nd.x[1], nd.x[2]);
  return put_text(fdo, out, "Trn_PatranToConn");
}
