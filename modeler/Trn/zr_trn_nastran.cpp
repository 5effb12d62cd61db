// NASTRAN bulk data decks to the connectivity file: rectangular and cylindrical coordinate
// systems, small- and large-field grid points, and the solid elements CPENTA, CHEXA and CTETRA.
#include "Trn/zr_trn.h"
#include "Trn/zr_trn_ansys.h"
#include "Trn/zr_trn_int.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zr_trn;

namespace {

// Translates a NASTRAN deck, held in memory as one string per line, through a Deck object. Its
// translate method scans the lines twice, for coordinate systems and then for grid points and
// solids, converts the points to basic coordinates, checks the elements' nodes and writes the
// output last. The card readers take the line index by reference and leave it on the last line
// they used, so the loop's own increment reaches the next card. Coordinate systems are worked out
// on first use, with resolve and to_basic calling each other. The stress method needs the data a
// successful translate leaves behind.
constexpr double kPi = 3.141592653589793;
constexpr size_t kSmall = 8, kLarge = 16;

// The field of the given width that starts at column from (0-based); short lines give blanks.
std::string
field_at(const std::string &line, size_t from, size_t width)
{
  if (from >= line.size())
    return std::string();
  return line.substr(from, width);
}
// Small-field field k (1-based).
std::string
small_field(const std::string &line, int k)
{
  // Field 1 is the card name, so k = 4 gives columns 24 to 31 counted from 0.
  return field_at(line, static_cast<size_t>(k - 1) * kSmall, kSmall);
}

bool
blank(const std::string &s)
{
  return s.find_first_not_of(" \t") == std::string::npos;
}

// A continuation line: a blank first field, or one that begins with "+" or "*".
bool
is_continuation(const std::string &line)
{
  if (line.empty())
    return false;
  if (line[0] == '+' || line[0] == '*')
    return true;
  // A wholly blank line does not continue a card, so it ends the run of continuation lines.
  return blank(field_at(line, 0, kSmall)) && !blank(line);
}

// trans = base^-1 * other, the inverse taken as the adjugate over the determinant; false when
// base is singular.
bool
MakeTransMatrix(const double base[3][3], const double other[3][3], double trans[3][3])
{
  double adj[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The cyclic indices carry the cofactor signs, so no factor of -1 is needed: for i = 0, j =
      // 1 the product is base[2][1] * base[0][2] - base[2][2] * base[0][1]. Rows and columns are
      // swapped here as well, which makes this the adjugate and not the cofactor matrix.
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      adj[i][j] = base[r0][c0] * base[r1][c1] - base[r0][c1] * base[r1][c0];
    }
  // Expansion along the first row of base, using the cofactors just computed.
  const double det = base[0][0] * adj[0][0] + base[0][1] * adj[1][0] + base[0][2] * adj[2][0];
  if (det == 0 || !std::isfinite(det))
    return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k)
        s += adj[i][k] * other[k][j];
      trans[i][j] = s / det;
    }
  return true;
}

// One coordinate-system card as read, and the system in basic coordinates once resolved.
struct CoordCard {
  char kind = 'R';    // R rectangular, C cylindrical, S spherical
  bool cord1 = false; // defined on grid points (not supported)
  bool large = false; // a large-field card (not supported)
  // The system in which a, b and c are given; 0 means basic coordinates.
  int rid = 0;
  // a is the origin, b a point on the z axis, and c a point off that axis that fixes the side on
  // which x lies.
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, c[3] = {0, 0, 0};
  int line_no = 0;
  // resolved
  int state = 0; // 0 not yet, 1 being resolved, 2 done
  double origin[3] = {0, 0, 0};
  // Once resolved, the rows are the unit x, y and z axes of the system in basic coordinates.
  double trans[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// x holds the numbers of the card, still in system cp; the converted point goes to the entry of
// xyz_ with the same index.
struct Grid {
  int num;
  int cp;
  double x[3];
  int line_no;
};

enum class Kind { tet, tet10, pyramid, wedge, brick };
// kind tells how many entries of n count. They are in card order, except for the ten-node
// tetrahedron, which read_element has already rearranged.
struct Elem {
  int num;
  Kind kind;
  int n[10];
  int line_no;
};

class Deck {
public:
  explicit Deck(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  int translate(FILE *fdo);
  int stress(const char *fname) const;

private:
  bool read_coord(size_t &i);
  bool resolve(int id, int depth);
  bool to_basic(int cp, const double in[3], double out[3], int line_no, int grid);
  bool read_grid(size_t &i, bool large);
  bool read_element(size_t &i, const std::string &name);
  bool real_field(const std::string &f, int line_no, const char *what, double &v);

  std::vector<std::string> lines_;
  std::map<int, CoordCard> coords_;
  std::vector<Grid> grids_;
  std::vector<Elem> elems_;
  // Filled by translate and parallel to grids_, so neither may be reordered on its own.
  std::vector<std::array<double, 3>> xyz_; // basic coordinates of grids_
};

bool
Deck::real_field(const std::string &f, int line_no, const char *what, double &v)
{
  // A blank field is accepted as 0, so omitted coordinates need no special case.
  if (NasFloat(f.c_str(), static_cast<int>(f.size()), &v))
    return true;
  say("NASTRAN deck line %d: unreadable %s \"%s\"\n", line_no, what, f.c_str());
  return false;
}

bool
Deck::read_coord(size_t &i)
{
  // Stays bound to the card's first line even after i moves on to the continuation.
  const std::string &line = lines_[i];
  const int line_no = static_cast<int>(i) + 1;
  const std::string head = upper_prefix(line, kSmall);
  CoordCard c;
  c.line_no = line_no;
  // Index 4 exists because translate calls this only for names that begin with CORD1 or CORD2.
  c.cord1 = head[4] == '1';
  c.kind = head.size() > 5 ? head[5] : ' ';
  c.large = head.size() > 6 && head[6] == '*';
  int id = 0;
  const std::string idf = c.large ? field_at(line, kSmall, kLarge) : small_field(line, 2);
  // A blank number field reads as 0 and is caught by the id <= 0 test; 0 is kept for the basic
  // system.
  if (!NasInt(idf.c_str(), static_cast<int>(idf.size()), &id) || id <= 0) {
    say("NASTRAN deck line %d: coordinate system without a valid number\n", line_no);
    return false;
  }
  if (coords_.count(id)) {
    say("NASTRAN deck line %d: coordinate system %d defined twice\n", line_no, id);
    return false;
  }
  if (c.kind != 'R' && c.kind != 'C' && c.kind != 'S') {
    say("NASTRAN deck line %d: unknown coordinate card %s\n", line_no, head.substr(0, 6).c_str());
    return false;
  }
  // Cards defined on grid points and large-field cards are stored with little more than their
  // number. A deck may hold them; to_basic refuses them only when a point refers to one.
  if (!c.cord1 && !c.large) {
    const std::string rf = small_field(line, 3);
    if (!NasInt(rf.c_str(), static_cast<int>(rf.size()), &c.rid) || c.rid < 0) {
      say("NASTRAN deck line %d: unreadable reference system of system %d\n", line_no, id);
      return false;
    }
    for (int k = 0; k < 3; ++k)
      if (!real_field(small_field(line, 4 + k), line_no, "point A coordinate", c.a[k]) ||
          !real_field(small_field(line, 7 + k), line_no, "point B coordinate", c.b[k]))
        return false;
    if (i + 1 >= lines_.size() || !is_continuation(lines_[i + 1])) {
      say("NASTRAN deck line %d: coordinate system %d lacks its continuation (point C)\n", line_no,
          id);
      return false;
    }
    ++i;
    for (int k = 0; k < 3; ++k)
      if (!real_field(small_field(lines_[i], 2 + k), line_no + 1, "point C coordinate", c.c[k]))
        return false;
  }
  coords_[id] = c;
  return true;
}

bool
Deck::resolve(int id, int depth)
{
  // to_basic has made sure that the entry exists, and references into a map stay valid through the
  // recursion below.
  CoordCard &c = coords_.at(id);
  if (c.state == 2)
    return true;
  // State 1 means that this system is still being worked out further up the call chain. If system
  // 5 refers to 7 and 7 to 5, resolving 5 calls for 7, which calls for 5 again and ends here
  // instead of recursing forever.
  if (c.state == 1 || depth > 1000) {
    say("NASTRAN deck: coordinate system %d is defined on itself\n", id);
    return false;
  }
  c.state = 1;
  double a[3], b[3], p[3];
  // The three points may lie in another system, which to_basic resolves first. Grid number 0 only
  // selects the wording of its message.
  if (!to_basic(c.rid, c.a, a, c.line_no, 0) || !to_basic(c.rid, c.b, b, c.line_no, 0) ||
      !to_basic(c.rid, c.c, p, c.line_no, 0))
    return false;
  double z[3], ca[3], y[3], x[3];
  for (int k = 0; k < 3; ++k) {
    z[k] = b[k] - a[k];
    ca[k] = p[k] - a[k];
  }
  auto cross = [](const double u[3], const double v[3], double w[3]) {
    w[0] = u[1] * v[2] - u[2] * v[1];
    w[1] = u[2] * v[0] - u[0] * v[2];
    w[2] = u[0] * v[1] - u[1] * v[0];
  };
  // The second product makes x perpendicular to z even when point C is not at a right angle to the
  // axis. With z = (0,0,2) and ca = (1,0,0), y is (0,2,0) and x is (4,0,0); the lengths are
  // removed below.
  cross(z, ca, y);
  cross(y, z, x);
  double *rows[3] = {x, y, z};
  double axes[3][3];
  for (int r = 0; r < 3; ++r) {
    const double len =
        std::sqrt(rows[r][0] * rows[r][0] + rows[r][1] * rows[r][1] + rows[r][2] * rows[r][2]);
    // Written as !(len > 0) so that a NaN fails along with zero. Equal points A and B make z
    // vanish, and C on the line through them makes y vanish.
    if (!(len > 0) || !std::isfinite(len)) {
      say("NASTRAN deck line %d: the points of coordinate system %d are collinear\n", c.line_no,
          id);
      return false;
    }
    for (int k = 0; k < 3; ++k)
      axes[r][k] = rows[r][k] / len;
  }
  const double ident[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // With the identity as base, trans becomes a copy of the axes.
  if (!MakeTransMatrix(ident, axes, c.trans))
    return false;
  for (int k = 0; k < 3; ++k)
    c.origin[k] = a[k];
  // Set only after origin and trans are complete, since later calls return on this state without
  // looking at either.
  c.state = 2;
  return true;
}

// The basic coordinates of a point given in system cp; grid is the grid number for the
// messages (0 for a point of a coordinate card).
bool
Deck::to_basic(int cp, const double in[3], double out[3], int line_no, int grid)
{
  if (cp == 0) {
    for (int k = 0; k < 3; ++k)
      out[k] = in[k];
    return true;
  }
  const auto it = coords_.find(cp);
  if (it == coords_.end()) {
    say("NASTRAN deck line %d: coordinate system %d is not defined\n", line_no, cp);
    return false;
  }
  CoordCard &c = it->second;
  // This test comes before resolve because such cards lack usable points or, for spherical ones, a
  // conversion here.
  if (c.cord1 || c.large || c.kind == 'S') {
    say("NASTRAN deck line %d: %s coordinate system %d (%s) is not supported\n", line_no,
        grid ? "grid point in" : "point in", cp,
        c.cord1   ? "defined on grid points"
        : c.large ? "large-field card"
                  : "spherical");
    return false;
  }
  // Called for every point, but the work is done once per system: a finished one returns at once.
  if (!resolve(cp, 0))
    return false;
  double l[3] = {in[0], in[1], in[2]};
  // The second coordinate is an angle in degrees. The point (2, 90, 5) becomes x = 0, y = 2, z = 5
  // up to rounding, and is then turned and shifted like a rectangular one.
  if (c.kind == 'C') {
    const double t = in[1] * kPi / 180.0;
    l[0] = in[0] * std::cos(t);
    l[1] = in[0] * std::sin(t);
  }
  for (int k = 0; k < 3; ++k)
    out[k] = c.origin[k] + l[0] * c.trans[0][k] + l[1] * c.trans[1][k] + l[2] * c.trans[2][k];
  return true;
}

bool
Deck::read_grid(size_t &i, bool large)
{
  const std::string &line = lines_[i];
  const int line_no = static_cast<int>(i) + 1;
  Grid g{0, 0, {0, 0, 0}, line_no};
  std::string idf, cpf, xf[3];
  // A large-field card keeps an eight-column name, followed by fields of sixteen: number, system,
  // x and y on the first line and z on the continuation.
  if (large) {
    idf = field_at(line, 8, kLarge);
    cpf = field_at(line, 24, kLarge);
    xf[0] = field_at(line, 40, kLarge);
    xf[1] = field_at(line, 56, kLarge);
    if (i + 1 >= lines_.size() || !is_continuation(lines_[i + 1])) {
      say("NASTRAN deck line %d: GRID* card without its continuation\n", line_no);
      return false;
    }
    ++i;
    xf[2] = field_at(lines_[i], 8, kLarge);
  } else {
    idf = small_field(line, 2);
    cpf = small_field(line, 3);
    for (int k = 0; k < 3; ++k)
      xf[k] = small_field(line, 4 + k);
  }
  const int w = large ? static_cast<int>(kLarge) : static_cast<int>(kSmall);
  // A blank number becomes 0 and is refused, while a blank system field below also becomes 0 and
  // rightly means basic coordinates.
  if (!NasInt(idf.c_str(), w, &g.num) || g.num <= 0) {
    say("NASTRAN deck line %d: grid point without a valid number\n", line_no);
    return false;
  }
  if (!NasInt(cpf.c_str(), w, &g.cp) || g.cp < 0) {
    say("NASTRAN deck line %d: unreadable coordinate system of grid %d\n", line_no, g.num);
    return false;
  }
  // The third coordinate of a large-field card stands on the next line, so its message names that
  // line.
  for (int k = 0; k < 3; ++k)
    if (!real_field(xf[k], k == 2 && large ? line_no + 1 : line_no, "coordinate", g.x[k]))
      return false;
  grids_.push_back(g);
  return true;
}

bool
Deck::read_element(size_t &i, const std::string &name)
{
  // Taken before i advances, so that messages point to the first line of the card.
  const int line_no = static_cast<int>(i) + 1;
  // Fields 2-9 of the card and of each continuation line that follows it.
  std::vector<std::string> fields;
  // Columns from 72 on are not read, so a continuation mark there cannot be taken for a node.
  for (int k = 2; k <= 9; ++k)
    fields.push_back(small_field(lines_[i], k));
  while (i + 1 < lines_.size() && is_continuation(lines_[i + 1])) {
    ++i;
    for (int k = 2; k <= 9; ++k)
      fields.push_back(small_field(lines_[i], k));
  }
  std::vector<int> v;
  // Blank fields turn into 0 here, which the trimming and the zero test below rely on.
  for (const std::string &f : fields) {
    int x = 0;
    if (!NasInt(f.c_str(), static_cast<int>(kSmall), &x) || x < 0) {
      say("NASTRAN deck line %d: unreadable %s field \"%s\"\n", line_no, name.c_str(), f.c_str());
      return false;
    }
    v.push_back(x);
  }
  // Trailing blank fields are no nodes; a blank field between nodes is an error.
  while (!v.empty() && v.back() == 0)
    v.pop_back();
  if (v.size() < 2 || v[0] <= 0) {
    say("NASTRAN deck line %d: %s card without element number\n", line_no, name.c_str());
    return false;
  }
  const int num = v[0];
  // Nodes start at the third value. The second has to be a readable number but is not used
  // further.
  std::vector<int> g(v.begin() + 2, v.end());
  for (int x : g)
    if (x <= 0) {
      say("NASTRAN deck line %d: %s %d has a blank or zero node\n", line_no, name.c_str(), num);
      return false;
    }
  const size_t n = g.size();
  // Brick is the starting kind, so the CHEXA branch changes it only for a pyramid.
  Elem e{num, Kind::brick, {}, line_no};
  if (name == "CTETRA" && (n == 4 || n == 10)) {
    if (n == 4) {
      e.kind = Kind::tet;
      std::copy(g.begin(), g.end(), e.n);
    } else {
      e.kind = Kind::tet10;
      // Puts each of nodes 5, 6 and 7 next to the corners it follows: card nodes 1 to 10 are
      // stored as 1 5 2 6 3 7 8 9 10 4. The table in stress is the inverse of this one, and the
      // two must change together.
      const int order[10] = {0, 4, 1, 5, 2, 6, 7, 8, 9, 3};
      for (int k = 0; k < 10; ++k)
        e.n[k] = g[static_cast<size_t>(order[k])];
    }
  } else if (name == "CPENTA" && (n == 6 || n == 15)) {
    e.kind = Kind::wedge;
    // Only the corners are kept from a 15-node wedge, as from a 20-node brick below. The dropped
    // nodes stay in the node list of the output, since all grid points are written.
    std::copy(g.begin(), g.begin() + 6, e.n);
  } else if (name == "CHEXA" && (n == 8 || n == 20)) {
    std::copy(g.begin(), g.begin() + 8, e.n);
    // A brick whose last four corners are the same node is a pyramid, with that node as apex in
    // n[4]. Corners 1 2 3 4 9 9 9 9 give base 1 2 3 4 and apex 9.
    if (g[4] == g[5] && g[5] == g[6] && g[6] == g[7]) {
      e.kind = Kind::pyramid;
    } else if (g[4] != g[5] && g[5] == g[6]) {
      say("collapsed brick forms wedge - not handled yet\n");
      say("NASTRAN deck line %d: CHEXA %d refused\n", line_no, num);
      return false;
    }
  } else {
    say("NASTRAN deck line %d: %s %d with %zu nodes is not supported\n", line_no, name.c_str(), num,
        n);
    return false;
  }
  elems_.push_back(e);
  return true;
}

int
Deck::translate(FILE *fdo)
{
  // Coordinate systems first: grid points may name systems defined further down.
  for (size_t i = 0; i < lines_.size(); ++i) {
    // upper_prefix returns the whole line, so it is cut to the name field; otherwise a comma
    // further along would look like a free-field card.
    const std::string head =
        upper_prefix(lines_[i], kSmall).substr(0, std::min<size_t>(8, lines_[i].size()));
    if (head.rfind("CORD1", 0) == 0 || head.rfind("CORD2", 0) == 0) {
      if (head.find(',') != std::string::npos) {
        say("NASTRAN deck line %zu: free-field coordinate cards are not supported\n", i + 1);
        return 0;
      }
      if (!read_coord(i))
        return 0;
    }
  }
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string head =
        upper_prefix(lines_[i], kSmall).substr(0, std::min<size_t>(8, lines_[i].size()));
    if (head.rfind("CORD1", 0) == 0 || head.rfind("CORD2", 0) == 0) {
      // The first scan has dealt with these cards, so their continuation lines are passed over as
      // well.
      while (i + 1 < lines_.size() && is_continuation(lines_[i + 1]))
        ++i;
      continue;
    }
    bool ok = true;
    static const char *const kSolids[] = {"CTETRA", "CPENTA", "CHEXA"};
    const char *solid = nullptr;
    for (const char *s : kSolids)
      if (head.rfind(s, 0) == 0)
        solid = s;
    if (head.rfind("GRID*", 0) == 0) {
      ok = read_grid(i, true);
    } else if (head.rfind("GRID ", 0) == 0 || head == "GRID") {
      ok = read_grid(i, false);
    } else if (head.rfind("CPYRAM", 0) == 0) {
      say("NASTRAN deck line %zu: CPYRAM cards are not supported\n", i + 1);
      return 0;
    } else if (head.rfind("GRID", 0) == 0 && head.size() > 4 && head[4] == ',') {
      say("NASTRAN deck line %zu: free-field GRID cards are not supported\n", i + 1);
      return 0;
    } else if (solid) {
      // The character after the name separates the small-field form from the rest: "CHEXA*" is
      // refused as large field, and a longer name is reported as it stands.
      const char next = head.size() > std::strlen(solid) ? head[std::strlen(solid)] : ' ';
      if (next == ' ') {
        ok = read_element(i, solid);
      } else {
        say("NASTRAN deck line %zu: %s cards (%s) are not supported\n", i + 1, solid,
            next == ','   ? "free field"
            : next == '*' ? "large field"
                          : head.c_str());
        return 0;
      }
    }
    if (!ok)
      return 0;
  }
  if (elems_.empty()) {
    say("NASTRAN deck: no CTETRA, CPENTA or CHEXA element found\n");
    return 0;
  }
  std::set<int> known;
  int max_node = 0;
  std::vector<std::array<double, 3>> &xyz = xyz_;
  // Sized before the loop, because to_basic writes straight into the entries.
  xyz.assign(grids_.size(), {0, 0, 0});
  for (size_t k = 0; k < grids_.size(); ++k) {
    const Grid &g = grids_[k];
    if (!known.insert(g.num).second) {
      say("NASTRAN deck line %d: grid point %d defined twice\n", g.line_no, g.num);
      return 0;
    }
    max_node = std::max(max_node, g.num);
    if (!to_basic(g.cp, g.x, xyz[k].data(), g.line_no, g.num))
      return 0;
  }
  // Checked only after all grid points are known, so elements may come before their nodes in the
  // deck.
  for (const Elem &e : elems_) {
    const int count = e.kind == Kind::tet       ? 4
                      : e.kind == Kind::tet10   ? 10
                      : e.kind == Kind::pyramid ? 5
                      : e.kind == Kind::wedge   ? 6
                                                : 8;
    for (int k = 0; k < count; ++k)
      if (!known.count(e.n[k])) {
        say("NASTRAN deck line %d: element %d uses grid point %d, which no GRID card gives\n",
            e.line_no, e.num, e.n[k]);
        return 0;
      }
  }

  std::string out;
  appendf(out, "%d %d %d\n", static_cast<int>(elems_.size()), static_cast<int>(grids_.size()),
          max_node);
  for (const Elem &e : elems_) {
    const int *n = e.n;
    switch (e.kind) {
    case Kind::tet:
      appendf(out, "%d %d %d %d %d %d\n", e.num, 4, n[0], n[1], n[2], n[3]);
      break;
    case Kind::tet10:
      appendf(out, "%d %d %d %d %d %d %d %d %d %d %d %d\n", e.num, 10, n[0], n[1], n[2], n[3], n[4],
              n[5], n[6], n[7], n[8], n[9]);
      break;
    case Kind::pyramid:
      // The base is walked the other way round from the same first node, apex last: 1 2 3 4 5 is
      // written as 1 4 3 2 5.
      appendf(out, "%d %d %d %d %d %d %d\n", e.num, 5, n[0], n[3], n[2], n[1], n[4]);
      break;
    case Kind::wedge:
      // Both triangles are reversed in the same way, so matching corners stay paired: 1 to 6
      // become 1 3 2 4 6 5.
      appendf(out, "%d %d %d %d %d %d %d %d\n", e.num, 6, n[0], n[2], n[1], n[3], n[5], n[4]);
      break;
    case Kind::brick:
      // Corners 1 to 8 become 1 4 3 2 5 8 7 6. The swap is made only while printing, so e.n keeps
      // the card order that stress needs.
      appendf(out, "%d %d %d %d %d %d %d %d %d %d\n", e.num, 8, n[0], n[3], n[2], n[1], n[4], n[7],
              n[6], n[5]);
      break;
    }
  }
  for (size_t k = 0; k < grids_.size(); ++k)
    appendf(out, "%d %.17g %.17g %.17g\n", grids_[k].num, xyz[k][0], xyz[k][1], xyz[k][2]);
  return put_text(fdo, out, "Trn_NastranToConn");
}

// The nodal stress listing "<deck>.str" as "<deck>_res_str.mrp": the elements with their
// corners first (the ten-node tetrahedron G1..G10), pyramids, wedges and bricks written in
// card order. 1 when written; 0 without a listing or when the file could not be written.
int
Deck::stress(const char *fname) const
{
  zr_trn::ansys::Mesh m;
  // Uses the converted coordinates, not those of the card, so the listing's mesh agrees with the
  // connectivity file.
  for (size_t k = 0; k < grids_.size(); ++k)
    m.nodes[grids_[k].num] = {grids_[k].num, xyz_[k][0], xyz_[k][1], xyz_[k][2]};
  for (const Elem &e : elems_) {
    zr_trn::ansys::ElemInfo a{};
    a.num = e.num;
    a.flavor = 0;
    switch (e.kind) {
    case Kind::tet:
      a.type = 4;
      a.flavor = 1;
      std::copy(e.n, e.n + 4, a.n);
      break;
    case Kind::tet10: {
      a.type = 10;
      a.flavor = 1;
      // back from the connectivity layout G1 G5 G2 G6 G3 G7 G8 G9 G10 G4
      const int from[10] = {0, 2, 4, 9, 1, 3, 5, 6, 7, 8};
      // Undoes the rearrangement made in read_element: a.n[1] comes from e.n[2], which holds G2,
      // and a.n[3] from e.n[9], which holds G4.
      for (int k = 0; k < 10; ++k)
        a.n[k] = e.n[from[k]];
      break;
    }
    case Kind::pyramid:
      a.type = 5;
      std::copy(e.n, e.n + 5, a.n);
      break;
    case Kind::wedge:
      a.type = 6;
      std::copy(e.n, e.n + 6, a.n);
      break;
    case Kind::brick:
      a.type = 8;
      std::copy(e.n, e.n + 8, a.n);
      break;
    }
    m.solids.push_back(a);
  }
  const std::string base = fname;
  return zr_trn::ansys::convert_listing(base + ".str", base + "_res_str.mrp", m, true, false);
}

} // namespace

// A blank field succeeds with 0, so callers that need a real number must also test for a positive
// value. Failure returns 0 and leaves *value at 0.
int
NasInt(const char *buff, int num, int *value)
{
  *value = 0;
  std::string f(buff, strnlen(buff, static_cast<size_t>(std::max(num, 0))));
  const size_t a = f.find_first_not_of(" \t");
  if (a == std::string::npos)
    return 1;
  const size_t b = f.find_last_not_of(" \t");
  const std::string w = f.substr(a, b - a + 1);
  char *end = nullptr;
  errno = 0;
  const long long x = std::strtoll(w.c_str(), &end, 10);
  // The whole word has to be used up, so "12A" and "1.0" are refused. Parsing as long long lets
  // values beyond the range of an int be seen and rejected, not cut short.
  if (end == w.c_str() || *end != '\0' || errno == ERANGE || x < INT_MIN || x > INT_MAX)
    return 0;
  *value = static_cast<int>(x);
  return 1;
}

int
NasFloat(const char *buff, int num, double *value)
{
  *value = 0;
  std::string f(buff, strnlen(buff, static_cast<size_t>(std::max(num, 0))));
  const size_t b = f.find_last_not_of(" \t");
  if (b == std::string::npos)
    return 1;
  size_t a = f.find_first_not_of(" \t");
  std::string w = f.substr(a, b - a + 1);
  bool negative = false;
  // The sign is taken off first, so that any later sign can only belong to the exponent.
  if (w[0] == '-' || w[0] == '+') {
    negative = w[0] == '-';
    w.erase(0, 1);
  }
  if (w.empty() || w.find_first_of(" \t") != std::string::npos)
    return 0;
  // For "-1.5D-3" the text is now "1.5D-3" and the sign is found at index 4. The mantissa "1.5D"
  // loses its letter, the exponent is -3 and the result is -0.0015.
  size_t sign = w.find('+', 1);
  if (sign == std::string::npos)
    sign = w.find('-', 1);
  std::string mant = sign == std::string::npos ? w : w.substr(0, sign);
  int exponent = 0;
  if (sign != std::string::npos) {
    // "1.5E-3" and "1.5D-3" read as "1.5-3".
    if (!mant.empty() &&
        (mant.back() == 'E' || mant.back() == 'e' || mant.back() == 'D' || mant.back() == 'd'))
      mant.pop_back();
    const std::string ex = w.substr(sign);
    char *end = nullptr;
    errno = 0;
    const long e = std::strtol(ex.c_str(), &end, 10);
    // A sign with no digits after it is refused. The bound is wider than the range of a double:
    // 1.-400 becomes 0, while 1.+400 overflows and fails the finite check.
    if (end == ex.c_str() || *end != '\0' || ex.size() < 2 || errno == ERANGE || e < -400 ||
        e > 400)
      return 0;
    exponent = static_cast<int>(e);
  }
  // Needed for an exponent without a sign, as in "1.5D3", which was not split above and goes to
  // strtod whole.
  for (char &c : mant)
    if (c == 'D' || c == 'd')
      c = 'E';
  // Keeps out words that strtod would accept, such as "inf" and "nan", and a second sign.
  if (mant.empty() || !(std::isdigit(static_cast<unsigned char>(mant[0])) || mant[0] == '.'))
    return 0;
  char *end = nullptr;
  const double m = std::strtod(mant.c_str(), &end);
  if (end == mant.c_str() || *end != '\0')
    return 0;
  const double v = m * std::pow(10.0, exponent);
  if (!std::isfinite(v))
    return 0;
  *value = negative ? -v : v;
  return 1;
}

int
Trn_NastranToConn(FILE *fdi, FILE *fdo, const char *fname)
{
  std::vector<std::string> lines;
  for (std::string line; read_line(fdi, line);)
    lines.push_back(line);
  Deck deck(std::move(lines));
  const int ok = deck.translate(fdo);
  // The stress listing is an extra: its result is ignored, so a deck without one still counts as
  // translated. A null or empty name skips it.
  if (ok == 1 && fname && *fname)
    deck.stress(fname);
  return ok;
}
