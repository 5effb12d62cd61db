// Test stand-in of the ABAQUS command (installed in the build's standins/bin as "abaqus.bat"):
// takes "interactive job=JOB -analysis", records its argument vector in JOB.argv, adapts JOB.inp
// to CalculiX (element lines wrapped at 16 items, STRI65 and S8R5 as S6 and S8R, a node set of
// all nodes printed with U and the reaction forces RF, element tractions as the nodal forces of
// the face, the edges E1 to E4 of shell element surfaces as CalculiX's faces S3 to S6), runs "ccx
// -i JOB_ccx", and writes the displacements as the key-101 records of the ASCII results file
// JOB.fil. FR_STANDIN_MODE selects "ccx" (the default), "zero" (a zero solution without CalculiX)
// or "fail:N" (exit N after recording the arguments).

#include "standin_ccx.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The node set name ties two functions together: convert defines the set and asks for its results,
// and read_dat looks for the same name in the listing. It is written in capitals, and the header
// search compares it exactly, so a change here must still match what CalculiX prints.
const char *const kAllSet = "FRSTANDINALL";

std::string
upper(std::string s)
{
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold for bytes above 127.
  for (char &c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string
trim(const std::string &s)
{
  // The two indexes close in from both ends and stop when they meet, so a string of blanks gives
  // an empty result.
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
    ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
    --b;
  return s.substr(a, b - a);
}

// Splits at commas and trims each item. An empty item between commas is kept, so positions stay
// right, but a blank tail is dropped: "1, 2," gives two items and "1,,2" gives three. An empty
// line gives no items, so callers check the size before they index.
std::vector<std::string>
split_items(const std::string &s)
{
  std::vector<std::string> items;
  std::string cur;
  for (char c : s) {
    if (c == ',') {
      items.push_back(trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!trim(cur).empty())
    items.push_back(trim(cur));
  return items;
}

// A single star opens a keyword and two stars open a comment. convert tests for comments first,
// then for keywords, and takes what is left as data of the current block.
bool
is_keyword(const std::string &line)
{
  return line.size() >= 1 && line[0] == '*' && (line.size() < 2 || line[1] != '*');
}

bool
is_comment(const std::string &line)
{
  return line.size() >= 2 && line[0] == '*' && line[1] == '*';
}

// What convert gathers in one pass: the lines for CalculiX, and the model data that later steps
// need. Coordinates and elements serve traction_forces, while the node list and the shell flag
// shape the results file.
struct Deck {
  std::vector<std::string> out;
  // Kept in deck order, which is also the order of the records in the results file.
  std::vector<long> nodes;
  // Set when an element keyword names a shell type; write_fil then writes six values per node
  // instead of three.
  bool shells = false;
  std::map<long, std::array<double, 3>> coords;
  std::map<long, std::pair<std::string, std::vector<long>>> elements; // type, nodes
};

// Face nodes (element positions: corners, then mid-sides in edge order) of the solid types.
struct FaceDef {
  // Indexes into the element's node list, counted from 0. Mid-side i lies between corner i and the
  // next corner, the last one wrapping to the first, because face_shape returns its functions in
  // that order.
  std::vector<int> corners, mids;
};

// The index in the returned table is the face number less one. The order of the corners only turns
// the normal, which does not matter here because traction_forces uses its length alone. Null means
// a type without a face table, such as a shell.
const std::vector<FaceDef> *
faces_of(const std::string &type)
{
  static const std::vector<FaceDef> tet = {{{0, 1, 2}, {4, 5, 6}},
                                           {{0, 1, 3}, {4, 8, 7}},
                                           {{1, 2, 3}, {5, 9, 8}},
                                           {{2, 0, 3}, {6, 7, 9}}};
  static const std::vector<FaceDef> hex = {
      {{0, 1, 2, 3}, {8, 9, 10, 11}},   {{4, 7, 6, 5}, {15, 14, 13, 12}},
      {{0, 4, 5, 1}, {16, 12, 17, 8}},  {{1, 5, 6, 2}, {17, 13, 18, 9}},
      {{2, 6, 7, 3}, {18, 14, 19, 10}}, {{3, 7, 4, 0}, {19, 15, 16, 11}}};
  static const std::vector<FaceDef> wedge = {{{0, 1, 2}, {6, 7, 8}},
                                             {{3, 5, 4}, {11, 10, 9}},
                                             {{0, 3, 4, 1}, {12, 9, 13, 6}},
                                             {{1, 4, 5, 2}, {13, 10, 14, 7}},
                                             {{2, 5, 3, 0}, {14, 11, 12, 8}}};
  const std::string u = upper(type);
  if (u == "C3D4" || u == "C3D10")
    return &tet;
  if (u == "C3D8" || u == "C3D20" || u == "C3D20R" || u == "C3D8R")
    return &hex;
  if (u == "C3D6" || u == "C3D15")
    return &wedge;
  return nullptr;
}

// Shape functions of a face of n corners, quadratic when mids is set, at (r, s).
void
face_shape(int n,
           bool quad,
           double r,
           double s,
           std::vector<double> *N,
           std::vector<double> *Nr,
           std::vector<double> *Ns)
{
  // The vectors are cleared and refilled, so a caller can reuse them from point to point. Corners
  // come first and then the mid-sides, the order in which traction_forces lists its nodes.
  N->clear(), Nr->clear(), Ns->clear();
  if (n == 3) {
    // Area coordinates of the triangle with corners at (0,0), (1,0) and (0,1); their derivatives
    // are constant.
    const double L[3] = {1 - r - s, r, s};
    const double Lr[3] = {-1, 1, 0}, Ls[3] = {-1, 0, 1};
    if (!quad) {
      for (int i = 0; i < 3; ++i)
        N->push_back(L[i]), Nr->push_back(Lr[i]), Ns->push_back(Ls[i]);
      return;
    }
    for (int i = 0; i < 3; ++i) {
      N->push_back(L[i] * (2 * L[i] - 1));
      Nr->push_back((4 * L[i] - 1) * Lr[i]);
      Ns->push_back((4 * L[i] - 1) * Ls[i]);
    }
    for (int i = 0; i < 3; ++i) {
      // Mid-side i belongs to the edge from corner i to corner j, so i = 2 wraps to the edge from
      // 2 back to 0.
      const int j = (i + 1) % 3;
      N->push_back(4 * L[i] * L[j]);
      Nr->push_back(4 * (Lr[i] * L[j] + L[i] * Lr[j]));
      Ns->push_back(4 * (Ls[i] * L[j] + L[i] * Ls[j]));
    }
    return;
  }
  static const double xi[4] = {-1, 1, 1, -1}, eta[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const double a = 1 + r * xi[i], b = 1 + s * eta[i];
    if (!quad) {
      N->push_back(a * b / 4), Nr->push_back(xi[i] * b / 4), Ns->push_back(a * eta[i] / 4);
      continue;
    }
    // This factor makes a corner function vanish at the mid-sides: for the corner (1,1) at the
    // mid-side (1,0) it is 1 + 0 - 1 = 0, and at the corner itself it is 1.
    const double c = r * xi[i] + s * eta[i] - 1;
    N->push_back(a * b * c / 4);
    Nr->push_back(xi[i] * b * c / 4 + a * b * xi[i] / 4);
    Ns->push_back(a * eta[i] * c / 4 + a * b * eta[i] / 4);
  }
  if (!quad)
    return;
  static const double mx[4] = {0, 1, 0, -1}, my[4] = {-1, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    // Mid-sides with mx = 0 lie on the edges s = -1 and s = 1 and are quadratic in r; the other
    // two are quadratic in s.
    if (mx[i] == 0) {
      N->push_back((1 - r * r) * (1 + s * my[i]) / 2);
      Nr->push_back(-r * (1 + s * my[i]));
      Ns->push_back((1 - r * r) * my[i] / 2);
    } else {
      N->push_back((1 + r * mx[i]) * (1 - s * s) / 2);
      Nr->push_back(mx[i] * (1 - s * s) / 2);
      Ns->push_back(-(1 + r * mx[i]) * s);
    }
  }
}

// The nodal forces of a uniform traction t over face face (1-based) of element id, added into
// forces; false when the element, its type or the face is unknown.
bool
traction_forces(const Deck &d,
                long id,
                int face,
                const double t[3],
                std::map<long, std::array<double, 3>> *forces)
{
  const auto e = d.elements.find(id);
  if (e == d.elements.end())
    return false;
  const std::vector<FaceDef> *defs = faces_of(e->second.first);
  if (!defs || face < 1 || face > int(defs->size()))
    return false;
  const FaceDef &f = (*defs)[size_t(face - 1)];
  const std::vector<long> &en = e->second.second;
  // The node count tells linear from quadratic elements: 4, 6 and 8 nodes use the corners alone,
  // while 10, 15 and 20 add the mid-sides.
  const bool quad = en.size() > 8 || (en.size() == 10 && f.corners.size() == 3);
  std::vector<long> nodes;
  // The checked access throws when the element record holds fewer nodes than its type needs.
  for (int c : f.corners)
    nodes.push_back(en.at(size_t(c)));
  if (quad)
    for (int m : f.mids)
      nodes.push_back(en.at(size_t(m)));
  std::vector<std::array<double, 3>> x;
  for (long n : nodes) {
    // Coordinates must already have been read, so the node block has to come before the load in
    // the deck.
    const auto p = d.coords.find(n);
    if (p == d.coords.end())
      return false;
    x.push_back(p->second);
  }
  std::vector<std::array<double, 3>> pts; // r, s, weight
  const int nc = int(f.corners.size());
  if (nc == 3) {
    // Three points with weight 1/6 each, which sum to 1/2, the area of the reference triangle. The
    // rule is exact for quadratics: on a flat six-node face with straight edges and centred
    // mid-sides the corners get 0 and each mid-side a third of the load.
    pts = {{1.0 / 6, 1.0 / 6, 1.0 / 6}, {2.0 / 3, 1.0 / 6, 1.0 / 6}, {1.0 / 6, 2.0 / 3, 1.0 / 6}};
  } else {
    // Three Gauss points in each direction; the products of the weights sum to 4, the area of the
    // square from -1 to 1.
    const double g[3] = {-std::sqrt(0.6), 0, std::sqrt(0.6)}, w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        pts.push_back({g[i], g[j], w[i] * w[j]});
  }
  std::vector<double> N, Nr, Ns;
  for (const auto &q : pts) {
    face_shape(nc, quad, q[0], q[1], &N, &Nr, &Ns);
    // The two tangents of the face at this point, built from the shape function derivatives and
    // the node coordinates.
    double xr[3] = {0, 0, 0}, xs[3] = {0, 0, 0};
    for (size_t k = 0; k < x.size(); ++k)
      for (int a = 0; a < 3; ++a)
        xr[a] += Nr[k] * x[k][size_t(a)], xs[a] += Ns[k] * x[k][size_t(a)];
    const double nx = xr[1] * xs[2] - xr[2] * xs[1], ny = xr[2] * xs[0] - xr[0] * xs[2],
                 nz = xr[0] * xs[1] - xr[1] * xs[0];
    // The length of the cross product of the tangents turns reference area into real area, so the
    // traction acts per unit of the undeformed face.
    const double jac = std::sqrt(nx * nx + ny * ny + nz * nz) * q[2];
    for (size_t k = 0; k < x.size(); ++k)
      for (int a = 0; a < 3; ++a)
        (*forces)[nodes[k]][size_t(a)] += N[k] * jac * t[a];
  }
  return true;
}

// The format must hold exactly one %s for the text. The return value is the exit status that
// convert passes on to main.
int
fail(const char *fmt, const std::string &what)
{
  std::fprintf(stderr, fmt, what.c_str());
  std::fputc('\n', stderr);
  return 2;
}

// Writes the element items wrapped at 16 items per line.
void
emit_items(Deck *d, const std::vector<std::string> &items)
{
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) {
    line += items[i];
    const bool last = i + 1 == items.size();
    if (!last)
      line += ",";
    // A full line keeps its trailing comma, which tells the reader that the record goes on. A
    // C3D20 element has 21 items, so it becomes a line of 16 and a line of 5; exactly 16 items
    // stay on one line without a comma.
    if ((i + 1) % 16 == 0 && !last) {
      d->out.push_back(line);
      line.clear();
    } else if (!last) {
      line += " ";
    }
  }
  if (!line.empty())
    d->out.push_back(line);
}

// Adapts the deck; 0, or 2 with a message for what CalculiX cannot take.
int
convert(const std::vector<std::string> &in, Deck *d)
{
  enum class Block { none, node, element, dload, surface, commented, other } block = Block::none;
  // The first item is the element number and the rest are its nodes. Items are held back until the
  // record is complete, since the input may break its lines at other places than emit_items does.
  std::vector<std::string> pending; // element items continued over lines
  std::string element_type;
  std::map<long, std::array<double, 3>> tractions; // nodal forces of element tractions
  bool set_written = false;
  // Ends the current element record: writes it to the output and stores its nodes for later
  // tractions. With nothing pending it does nothing, so it can be called at each keyword.
  auto flush_element = [&]() {
    if (!pending.empty()) {
      emit_items(d, pending);
      std::vector<long> nodes;
      for (size_t k = 1; k < pending.size(); ++k)
        nodes.push_back(std::atol(pending[k].c_str()));
      d->elements[std::atol(pending[0].c_str())] = {element_type, nodes};
    }
    pending.clear();
  };
  // Writes the summed nodal forces as a block of their own. It must run before a new keyword line
  // is written, so that the forces stay in the step whose loads produced them.
  auto flush_tractions = [&]() {
    if (tractions.empty())
      return;
    d->out.push_back("*CLOAD");
    char line[160];
    for (const auto &[n, f] : tractions)
      for (int a = 0; a < 3; ++a)
        if (f[size_t(a)] != 0) {
          std::snprintf(line, sizeof line, "%ld, %d, %.12g", n, a + 1, f[size_t(a)]);
          d->out.push_back(line);
        }
    tractions.clear();
  };
  for (const std::string &raw : in) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (is_comment(line) || trim(line).empty()) {
      // A comment or blank line in the middle of a continued element is dropped, because the
      // element's first items are not written yet and the line would end up ahead of them.
      if (block != Block::element || pending.empty())
        d->out.push_back(line);
      continue;
    }
    if (is_keyword(line)) {
      // A keyword ends the block before it, so an element whose last line still ended in a comma,
      // and any gathered tractions, are written first.
      flush_element();
      flush_tractions();
      const std::string key = upper(line);
      // The node set is defined once, just before the first step, where the model part of the deck
      // ends and the nodes read so far are known.
      if (key.rfind("*STEP", 0) == 0 && !set_written) {
        d->out.push_back(std::string("*NSET, NSET=") + kAllSet);
        std::vector<std::string> ids;
        for (long n : d->nodes)
          ids.push_back(std::to_string(n));
        for (size_t i = 0; i < ids.size(); i += 16) {
          std::string l;
          // The comma after the sixteenth number is taken off again below, so no data line of the
          // set ends in one.
          for (size_t k = i; k < std::min(ids.size(), i + 16); ++k)
            l += ids[k] + (k + 1 < ids.size() ? ", " : "");
          while (!l.empty() && (l.back() == ' ' || l.back() == ','))
            l.pop_back();
          d->out.push_back(l);
        }
        set_written = true;
      }
      // The two print requests go in ahead of the end-of-step line, which is written further down.
      // The displacement request is what read_dat depends on.
      if (key.rfind("*END STEP", 0) == 0) {
        d->out.push_back(std::string("*NODE PRINT, NSET=") + kAllSet);
        d->out.push_back("U");
        d->out.push_back(std::string("*NODE PRINT, NSET=") + kAllSet + ", TOTALS=YES");
        d->out.push_back("RF");
      }
      if (key.rfind("*NODE PRINT", 0) == 0 || key.rfind("*NODE FILE", 0) == 0 ||
          key.rfind("*EL PRINT", 0) == 0 || key.rfind("*EL FILE", 0) == 0 ||
          key.rfind("*FILE FORMAT", 0) == 0) {
        // Output requests of the caller's own: CalculiX answers ours.
        block = Block::commented;
        d->out.push_back("**" + line);
        continue;
      }
      // The exact name or a following comma is required, so that other keywords starting with
      // *NODE do not have their data read as coordinates.
      if (key == "*NODE" || key.rfind("*NODE,", 0) == 0) {
        block = Block::node;
      } else if (key.rfind("*ELEMENT", 0) == 0) {
        block = Block::element;
        std::string l = line;
        for (const auto &[from, to] :
             std::vector<std::pair<std::string, std::string>>{{"STRI65", "S6"}, {"S8R5", "S8R"}}) {
          // The search runs on a capital copy and the cut on the original, which works because
          // both have the same length. The 5 is the length of "TYPE=": "TYPE=S8R5, ELSET=A"
          // becomes "TYPE=S8R, ELSET=A".
          const std::string u = upper(l);
          const size_t at = u.find("TYPE=" + from);
          if (at != std::string::npos)
            l = l.substr(0, at) + "TYPE=" + to + l.substr(at + 5 + from.size());
        }
        const std::string u = upper(l);
        const size_t at = u.find("TYPE=");
        element_type.clear();
        // Reads the type up to a comma or blank. Without a TYPE parameter the loop starts at the
        // end and the type stays empty, for which faces_of has no table.
        for (size_t k = at == std::string::npos ? u.size() : at + 5;
             k < u.size() && u[k] != ',' && !std::isspace(static_cast<unsigned char>(u[k])); ++k)
          element_type += u[k];
        // Prefixes are enough here: S8R is found through TYPE=S8, and STRI65 has already become
        // S6.
        for (const char *s : {"TYPE=S3", "TYPE=S4", "TYPE=S6", "TYPE=S8"})
          if (u.find(s) != std::string::npos)
            d->shells = true;
        d->out.push_back(l);
        continue;
      } else if (key.rfind("*DLOAD", 0) == 0 || key.rfind("*DSLOAD", 0) == 0) {
        block = Block::dload;
      } else if (key.rfind("*SURFACE", 0) == 0 && key.find("TYPE=ELEMENT") != std::string::npos) {
        block = Block::surface;
      } else {
        block = Block::other;
      }
      d->out.push_back(line);
      continue;
    }
    // Data lines.
    if (block == Block::node) {
      const std::vector<std::string> items = split_items(line);
      if (!items.empty()) {
        // A line whose first item is not a number is passed on without being recorded as a node.
        char *end = nullptr;
        const long n = std::strtol(items[0].c_str(), &end, 10);
        if (end != items[0].c_str()) {
          d->nodes.push_back(n);
          std::array<double, 3> p{0, 0, 0};
          // Missing coordinates stay 0, as in a plane deck that gives only two.
          for (size_t k = 1; k < 4 && k < items.size(); ++k)
            p[k - 1] = std::atof(items[k].c_str());
          d->coords[n] = p;
        }
      }
      d->out.push_back(line);
    } else if (block == Block::element) {
      std::string l = trim(line);
      // A trailing comma means that the element goes on in the next data line; split_items drops
      // the blank tail, so no empty node is added.
      const bool continues = !l.empty() && l.back() == ',';
      const std::vector<std::string> items = split_items(l);
      pending.insert(pending.end(), items.begin(), items.end());
      if (!continues)
        flush_element();
    } else if (block == Block::dload) {
      const std::vector<std::string> items = split_items(line);
      const std::string kind = items.size() > 1 ? upper(items[1]) : "";
      // These loads act on shell edges. Stopping with a message is better than a run that silently
      // lacks a load.
      if (kind == "EDLD" || kind == "EDNOR" || kind == "EDTRA" || kind == "EDSHR" ||
          kind == "EDMOM")
        return fail("abaqus.bat: shell edge loads cannot be emulated: %s", line);
      if (kind.rfind("TRVEC", 0) == 0) {
        // CalculiX has no element tractions: their nodal forces over the face.
        if (items.size() < 6)
          return fail("abaqus.bat: element traction without magnitude and direction: %s", line);
        // For example "12, TRVEC3, 5, 0, 0, 1" puts the traction (0, 0, 5) on face 3 of element
        // 12.
        const double mag = std::atof(items[2].c_str());
        const double t[3] = {mag * std::atof(items[3].c_str()), mag * std::atof(items[4].c_str()),
                             mag * std::atof(items[5].c_str())};
        // A label without a number gives face 0, which traction_forces rejects. An element set
        // name in the first item reads as element 0 and is normally rejected as unknown.
        const int face = kind.size() > 5 ? std::atoi(kind.c_str() + 5) : 0;
        if (!traction_forces(*d, std::atol(items[0].c_str()), face, t, &tractions))
          return fail("abaqus.bat: element traction cannot be resolved into nodal forces: %s",
                      line);
        // The line itself is not written; its effect comes out later through flush_tractions.
        continue;
      }
      d->out.push_back(line);
    } else if (block == Block::surface) {
      // A shell edge: CalculiX numbers the edges after the two faces.
      const std::vector<std::string> items = split_items(line);
      const std::string face = items.size() > 1 ? upper(items[1]) : "";
      if (face.size() == 2 && face[0] == 'E' && face[1] >= '1' && face[1] <= '4')
        d->out.push_back(items[0] + ", S" + std::to_string(face[1] - '0' + 2));
      else
        d->out.push_back(line);
    } else if (block == Block::commented) {
      d->out.push_back("**" + line);
    } else {
      d->out.push_back(line);
    }
  }
  // The deck may end without another keyword, so whatever is still pending is written here.
  flush_element();
  flush_tractions();
  return 0;
}

// The last displacement block of our node set in the CalculiX listing.
bool
read_dat(const std::string &name, std::map<long, std::vector<double>> *u)
{
  std::ifstream in(name);
  if (!in)
    return false;
  std::string line;
  const std::string head = std::string("displacements (vx,vy,vz) for set ") + kAllSet;
  bool any = false;
  while (std::getline(in, line)) {
    if (line.find(head) == std::string::npos)
      continue;
    any = true;
    // Each new header throws away the block before it, so the last one wins and the results are
    // those of the last printed state.
    u->clear();
    bool data = false;
    std::streampos mark = in.tellg();
    while (std::getline(in, line)) {
      long n = 0;
      double x = 0, y = 0, z = 0;
      if (std::sscanf(line.c_str(), "%ld %lf %lf %lf", &n, &x, &y, &z) == 4) {
        (*u)[n] = {x, y, z};
        // Blank lines are skipped only ahead of the first row; after it, a blank line ends the
        // block.
        data = true;
      } else if (trim(line).empty() && !data) {
        continue;
      } else {
        // The line that ended the block may itself be the next header, so the stream goes back to
        // its start and the outer loop reads it again.
        in.seekg(mark);
        break;
      }
      mark = in.tellg();
    }
  }
  return any;
}

// Integer item of the ASCII results file: the letter I, the number of characters in two columns,
// then the digits. 101 gives "I 3101" and 12 gives "I 212".
std::string
int_field(long v)
{
  const std::string digits = std::to_string(v);
  char w[8];
  std::snprintf(w, sizeof w, "%2zu", digits.size());
  return "I" + std::string(w) + digits;
}

std::string
real_field(double v)
{
  char buf[40];
  std::snprintf(buf, sizeof buf, "%22.15E", v);
  // The format marks the exponent with D where printf writes E, so 1.5 gives "D
  // 1.500000000000000D+00".
  for (char *c = buf; *c; ++c)
    if (*c == 'E')
      *c = 'D';
  return "D" + std::string(buf);
}

bool
write_fil(const std::string &name,
          const std::vector<long> &nodes,
          const std::map<long, std::vector<double>> &u,
          bool shells)
{
  std::string stream;
  for (long n : nodes) {
    // A node without a result is written as zeros. The "zero" mode relies on this by passing an
    // empty map.
    std::vector<double> v = {0, 0, 0};
    const auto it = u.find(n);
    if (it != u.end())
      v = it->second;
    // The listing holds only three displacements, so the three further values of a shell node are
    // zeros.
    if (shells)
      v.resize(6, 0.0);
    // The first integer counts the items of the record including itself, the key and the node
    // number: 3 + 3 = 6 for solids and 6 + 3 = 9 for shells.
    std::string rec = "*" + int_field(long(v.size()) + 3) + int_field(101) + int_field(n);
    for (double x : v)
      rec += real_field(x);
    stream += rec;
  }
  FILE *fp = std::fopen(name.c_str(), "w");
  if (!fp)
    return false;
  bool ok = true;
  // Records follow each other without a break and the stream is cut into 80-character lines
  // wherever that falls, even inside a number. Only the last line may be shorter.
  for (size_t i = 0; i < stream.size(); i += 80)
    ok = std::fprintf(fp, "%s\n", stream.substr(i, 80).c_str()) > 0 && ok;
  return std::fclose(fp) == 0 && ok;
}

} // namespace

int
main(int argc, char **argv)
{
  std::string job;
  // Other arguments are ignored here, and if job= is given twice the last one counts.
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "job=", 4) == 0)
      job = argv[i] + 4;
  if (job.empty()) {
    std::fprintf(stderr, "abaqus.bat: usage: abaqus.bat interactive job=JOB -analysis\n");
    return 2;
  }
  {
    // The inner block closes the file at once, so the arguments are on disk even when the run
    // fails further down.
    std::ofstream rec(job + ".argv");
    for (int i = 0; i < argc; ++i)
      rec << argv[i] << "\n";
  }
  const char *mode_env = std::getenv("FR_STANDIN_MODE");
  const std::string mode = mode_env && *mode_env ? mode_env : "ccx";
  // This comes before the input deck is opened, so a forced failure needs no deck.
  if (mode.rfind("fail:", 0) == 0)
    return std::atoi(mode.c_str() + 5);
  std::ifstream in(job + ".inp");
  if (!in) {
    std::fprintf(stderr, "abaqus.bat: cannot read %s.inp\n", job.c_str());
    return 2;
  }
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    lines.push_back(l);
  Deck deck;
  // The deck is converted in "zero" mode too, so a deck that cannot be emulated ends with status 2
  // there as well.
  if (const int st = convert(lines, &deck))
    return st;
  std::map<long, std::vector<double>> u;
  if (mode == "zero")
    return write_fil(job + ".fil", deck.nodes, u, deck.shells) ? 0 : 2;
  if (mode != "ccx") {
    std::fprintf(stderr, "abaqus.bat: unknown FR_STANDIN_MODE %s\n", mode.c_str());
    return 2;
  }
  const std::string ccx_job = job + "_ccx";
  {
    // The stream is closed at the end of this block, so the deck is complete before ccx starts to
    // read it.
    std::ofstream out(ccx_job + ".inp");
    for (const std::string &l : deck.out)
      out << l << "\n";
    if (!out) {
      std::fprintf(stderr, "abaqus.bat: cannot write %s.inp\n", ccx_job.c_str());
      return 2;
    }
  }
  const int status = run_ccx(ccx_job, ccx_job + ".log");
  if (status != 0) {
    std::fprintf(stderr, "abaqus.bat: ccx ended with status %d (see %s.log)\n", status,
                 ccx_job.c_str());
    return status;
  }
  // A run can end with status 0 and still print no displacements, which counts as a failure here.
  if (!read_dat(ccx_job + ".dat", &u)) {
    std::fprintf(stderr, "abaqus.bat: no displacements in %s.dat\n", ccx_job.c_str());
    return 2;
  }
  return write_fil(job + ".fil", deck.nodes, u, deck.shells) ? 0 : 2;
}
