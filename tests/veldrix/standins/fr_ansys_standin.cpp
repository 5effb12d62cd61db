// Test stand-in of the ANSYS command (installed in the build's standins/bin as "ansys81"):
// takes "-b -p LICENSE [-m M] [-db D] -i STEP.acf -o STEP.out", records its argument vector in
// STEP.argv, reads the command file for the job name, the deck, the listings and the load-case
// forces, translates the deck to CalculiX (nodes, solid elements, materials, constraints with
// nodal frames, forces, face pressures, one step per load case), runs "ccx -i JOB_ccx" (its
// listing also holds the reaction forces) and writes each displacement listing. What it cannot
// emulate (a user model to merge, the meshing and fracture macros, shell elements) ends it with
// status 2 and a message. FR_STANDIN_MODE selects "ccx" (the default), "zero" (zero displacements
// without CalculiX) or "fail:N".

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
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Keywords are compared in capitals, while file names are taken from the original line so that
// their case is kept.
std::string
upper(std::string s)
{
  for (char &c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string
trim(const std::string &s)
{
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
    ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
    --b;
  return s.substr(a, b - a);
}

// Every comma separates two fields, and empty ones are kept at the end as well, so field numbers
// match the argument positions of a command. The result has at least one field, which is why
// read_deck may take element 0 without a check.
std::vector<std::string>
fields(const std::string &s)
{
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ',') {
      out.push_back(trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(trim(cur));
  return out;
}

// Returning the exit status lets callers write the message and leave in one statement.
int
refuse(const std::string &what)
{
  std::fprintf(stderr, "ansys81: %s\n", what.c_str());
  return 2;
}

// One nodal force component; dof runs from 1 to 3 for x to z, as CalculiX numbers them.
struct Force {
  long node;
  int dof;
  double value;
};

// What the command file asks for. Listing number s belongs to load case number s, so the order in
// both vectors matters.
struct Command {
  std::string job, deck;
  std::vector<std::string> listings;
  std::vector<std::vector<Force>> cases; // forces of each load case (LSWRITE)
};

// Turns a label into a direction: "FY" with kind F gives 2 and "UZ" with kind U gives 3. Any other
// label gives 0, and the callers then skip the command.
int
dof_of(const std::string &label, char kind)
{
  const std::string u = upper(label);
  if (u.size() == 2 && u[0] == kind && u[1] >= 'X' && u[1] <= 'Z')
    return u[1] - 'X' + 1;
  return 0;
}

// 0, or 2 after a message for what cannot be emulated.
int
read_command(const std::string &name, Command *c)
{
  std::ifstream in(name);
  if (!in)
    return refuse("cannot read " + name);
  std::vector<Force> pending;
  for (std::string raw; std::getline(in, raw);) {
    const std::string line = trim(raw);
    const std::string u = upper(line);
    // Blank lines and comment lines are passed over before the macro search, so a macro named in a
    // comment line does not end the run.
    if (u.empty() || u[0] == '!')
      continue;
    // The names are looked for anywhere in the line, since a macro may be called in more than one
    // way.
    if (u.find("Z_MESH") != std::string::npos || u.find("Z_FRAC") != std::string::npos)
      return refuse("the meshing and fracture macros cannot be emulated: " + line);
    if (u.rfind("RESUME", 0) == 0 || u.rfind("CDREAD", 0) == 0 || u.rfind("/AUX15", 0) == 0)
      return refuse("a user model to merge cannot be emulated: " + line);
    const std::vector<std::string> f = fields(line);
    // The short prefix also accepts the full form of the command, such as /FILNAME.
    if (u.rfind("/FIL", 0) == 0 && f.size() > 1) {
      c->job = f[1];
    } else if (u.rfind("/INPUT", 0) == 0 && f.size() > 1) {
      // Name and extension are separate arguments: "/INPUT,model,cdb" reads model.cdb, and without
      // the second one the name is used as it stands.
      const std::string deck = f.size() > 2 && !f[2].empty() ? f[1] + "." + f[2] : f[1];
      if (!c->deck.empty())
        return refuse("a user model to merge cannot be emulated: " + line);
      // Only one deck can be translated, so a second /INPUT has already been refused above.
      c->deck = deck;
    } else if (u.rfind("/OUTPUT", 0) == 0 && f.size() > 1 && !f[1].empty()) {
      // An /OUTPUT without a name just sends output back to the default place and so adds no
      // listing.
      c->listings.push_back(f.size() > 2 && !f[2].empty() ? f[1] + "." + f[2] : f[1]);
    } else if (u.rfind("F,", 0) == 0 && f.size() > 3) {
      const int dof = dof_of(f[2], 'F');
      if (dof)
        pending.push_back({std::atol(f[1].c_str()), dof, std::atof(f[3].c_str())});
    } else if (u.rfind("LSWRITE", 0) == 0) {
      // Each LSWRITE closes one load case with the forces given since the previous one. A case
      // without forces is still stored, so the numbering of cases and listings stays in step.
      c->cases.push_back(pending);
      pending.clear();
    }
  }
  if (c->deck.empty())
    return refuse("no /INPUT deck in " + name);
  return 0;
}

// The et field holds the element type itself, such as 45 or 92, already looked up from the type
// number in the record.
struct Element {
  long id;
  int mat;
  int et;
  std::vector<long> nodes;
};

// Some parts are kept as numbers and some as finished CalculiX lines. The constraints and
// pressures are turned into text while reading, because they depend on frames and elements already
// known at that point.
struct Deck {
  std::map<long, std::array<double, 3>> nodes;
  std::vector<Element> elems;
  std::map<int, int> et; // type number -> element type
  std::map<int, std::map<std::string, double>> mats;
  // The three axes of a nodal frame, one per row, in global components.
  std::map<long, std::array<std::array<double, 3>, 3>> frames;
  // An equation entry spans two lines, the number of terms and then the terms themselves.
  std::vector<std::string> boundary, equations;
  std::vector<Force> forces;
  std::vector<std::string> dloads;
};

// Corner positions of the faces of the deck's element types (node order of the element record).
const int hex_faces[6][4] = {{1, 0, 3, 2}, {0, 1, 5, 4}, {1, 2, 6, 5},
                             {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}};
// Used for type 92 only; the corners are enough to identify a face, so the mid-side nodes play no
// part.
const int tet_faces[4][3] = {{1, 0, 2}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
// Faces of the CalculiX elements in the same positions.
const int ccx_hex_faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                 {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
// Compared with the table above as sets: deck face 4 {2, 0, 3} is the same as {0, 2, 3} here,
// which is CalculiX face 4.
const int ccx_tet_faces[4][3] = {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {0, 2, 3}};

// The CalculiX face of the element carrying deck face face: the one of the same distinct corner
// nodes; 0 when none is.
int
ccx_face(const Element &e, int face)
{
  const bool tet = e.et == 92;
  // Sets ignore the order and drop repeated nodes, so a brick with merged corners still matches.
  // Deck face 2 {0, 1, 5, 4} equals the third CalculiX face, so it gives 3.
  std::set<long> want;
  if (tet && face >= 1 && face <= 4)
    for (int k : tet_faces[face - 1])
      want.insert(e.nodes[size_t(k)]);
  else if (!tet && face >= 1 && face <= 6)
    for (int k : hex_faces[face - 1])
      want.insert(e.nodes[size_t(k)]);
  // Fewer than three different corners means an unknown face number or a face collapsed to a line
  // or point, which cannot carry a pressure.
  if (want.size() < 3)
    return 0;
  for (int g = 0; g < (tet ? 4 : 6); ++g) {
    std::set<long> got;
    if (tet)
      for (int k : ccx_tet_faces[g])
        got.insert(e.nodes[size_t(k)]);
    else
      for (int k : ccx_hex_faces[g])
        got.insert(e.nodes[size_t(k)]);
    if (got == want)
      return g + 1;
  }
  return 0;
}

// Reads column k of a record with columns of equal width. Columns may touch without a blank
// between them, so they are cut by position; a column beyond the end of the line reads as 0.
long
fixed_int(const std::string &line, size_t k, size_t width)
{
  if (k * width >= line.size())
    return 0;
  return std::atol(line.substr(k * width, width).c_str());
}

int
read_deck(const std::string &name, Deck *d)
{
  std::ifstream in(name);
  if (!in)
    return refuse("cannot read the deck " + name);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r')
      l.pop_back();
    lines.push_back(l);
  }
  std::map<long, std::array<std::string, 2>> d_on_frame; // node -> dofs held in its frame
  // The block readers below move this index themselves and leave it on the line that ended the
  // block; the loop then steps past that line.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string u = upper(trim(lines[i]));
    const std::vector<std::string> f = fields(trim(lines[i]));
    if (u.rfind("ET,", 0) == 0 && f.size() > 2) {
      // Type numbers must be defined before the element block, which looks them up at once.
      d->et[std::atoi(f[1].c_str())] = std::atoi(f[2].c_str());
    } else if (u.rfind("NBLOCK", 0) == 0) {
      // Skips the block command and the format line after it. The column widths below are fixed
      // and not taken from that format line.
      for (i += 2; i < lines.size(); ++i) {
        const std::string &l = lines[i];
        if (l.empty() || upper(trim(l)).rfind("N,", 0) == 0 || trim(l) == "-1")
          break;
        long id = 0;
        double x = 0, y = 0, z = 0;
        // The node number fills the first 8 columns, and the coordinates start at column 24 with
        // 16 columns each, so y begins at 24 + 16 = 40.
        if (l.size() < 24 || std::sscanf(l.substr(0, 8).c_str(), "%ld", &id) != 1)
          return refuse("bad node line: " + l);
        std::array<double, 3> p{0, 0, 0};
        // Coordinates cut off at the end of the line stay 0.
        for (size_t k = 0; k < 3 && 24 + 16 * k < l.size(); ++k)
          p[k] = std::atof(l.substr(24 + 16 * k, 16).c_str());
        (void)x, (void)y, (void)z;
        d->nodes[id] = p;
      }
    } else if (u.rfind("EBLOCK", 0) == 0) {
      for (i += 2; i < lines.size(); ++i) {
        const std::string &l = lines[i];
        if (trim(l) == "-1" || trim(l).empty())
          break;
        Element e;
        // Columns of 7 characters: the material comes first, then the type number, with the node
        // count in column 8 and the element number in column 10, counted from 0.
        e.mat = int(fixed_int(l, 0, 7));
        const int type = int(fixed_int(l, 1, 7));
        const long nn = fixed_int(l, 8, 7);
        e.id = fixed_int(l, 10, 7);
        if (!d->et.count(type))
          return refuse("element of an undefined type: " + l);
        e.et = d->et[type];
        if (e.et == 63 || e.et == 93)
          return refuse("shell elements cannot be emulated");
        if (e.et != 45 && e.et != 92 && e.et != 95)
          return refuse("element type " + std::to_string(e.et) + " cannot be emulated");
        if (nn < 1 || nn > 20)
          return refuse("bad element node count: " + l);
        for (long k = 0; k < nn; ++k) {
          // The first record line has room for eight nodes, in columns 11 to 18. From the ninth on
          // they stand on the next line starting at column 0, so a 20-node element takes 12 from
          // there.
          if (k == 8) {
            if (++i >= lines.size())
              return refuse("element record cut short");
          }
          const std::string &row = lines[i];
          const long v =
              k < 8 ? fixed_int(row, size_t(11 + k), 7) : fixed_int(row, size_t(k - 8), 7);
          e.nodes.push_back(v);
        }
        d->elems.push_back(e);
      }
    } else if (u.rfind("MPTEMP", 0) == 0 || u.rfind("MPDATA", 0) == 0) {
      return refuse("material temperature tables cannot be emulated");
    } else if (u.rfind("MP,", 0) == 0 && f.size() > 3) {
      // "MP,EX,1,210000" stores 210000 under EX for material 1; a later line for the same property
      // replaces it.
      d->mats[std::atoi(f[2].c_str())][upper(f[1])] = std::atof(f[3].c_str());
    } else if (u.rfind("NANG,", 0) == 0 && f.size() > 4) {
      std::array<std::array<double, 3>, 3> fr{};
      for (int k = 0; k < 3; ++k)
        fr[0][size_t(k)] = std::atof(f[size_t(2 + k)].c_str());
      // The second axis is optional. Without it the second and third axes stay zero, and a
      // constraint along one of them is refused further down.
      if (f.size() > 7)
        for (int k = 0; k < 3; ++k)
          fr[1][size_t(k)] = std::atof(f[size_t(5 + k)].c_str());
      // The third axis is the cross product of the first two, so it is a unit vector only if those
      // are unit vectors at right angles.
      fr[2] = {fr[0][1] * fr[1][2] - fr[0][2] * fr[1][1], fr[0][2] * fr[1][0] - fr[0][0] * fr[1][2],
               fr[0][0] * fr[1][1] - fr[0][1] * fr[1][0]};
      d->frames[std::atol(f[1].c_str())] = fr;
    } else if (u.rfind("D,", 0) == 0 && f.size() > 3) {
      const long node = std::atol(f[1].c_str());
      const int dof = dof_of(f[2], 'U');
      if (!dof)
        continue;
      const double v = std::atof(f[3].c_str());
      // Only frames read so far are found, so the frame of a node must come before its constraints
      // in the deck.
      const auto fr = d->frames.find(node);
      if (fr == d->frames.end()) {
        d->boundary.push_back(std::to_string(node) + ", " + std::to_string(dof) + ", " +
                              std::to_string(dof) + ", " + std::to_string(v));
        continue;
      }
      // A nodal frame: the displacement along its axis is held (n . u = 0).
      const std::array<double, 3> &a = fr->second[size_t(dof - 1)];
      // The largest component is put first, because CalculiX eliminates the degree of freedom of
      // the first term in an equation and needs a coefficient there that is not zero.
      int lead = 0;
      for (int k = 1; k < 3; ++k)
        if (std::fabs(a[size_t(k)]) > std::fabs(a[size_t(lead)]))
          lead = k;
      if (a[size_t(lead)] == 0)
        return refuse("a nodal frame without direction at node " + std::to_string(node));
      std::string eq;
      int terms = 0;
      // Starts at the leading axis and wraps round. For node 12 and the axis (0.6, 0.8, 0) the
      // lead is y, the z term drops out, and the result is "2" followed by "12, 2, 0.8, 12, 1,
      // 0.6".
      for (int k : {lead, (lead + 1) % 3, (lead + 2) % 3})
        if (a[size_t(k)] != 0) {
          char t[96];
          std::snprintf(t, sizeof t, "%s%ld, %d, %.9g", terms ? ", " : "", node, k + 1,
                        a[size_t(k)]);
          eq += t;
          ++terms;
        }
      d->equations.push_back(std::to_string(terms) + "\n" + eq);
    } else if (u.rfind("F,", 0) == 0 && f.size() > 3) {
      const int dof = dof_of(f[2], 'F');
      if (dof)
        d->forces.push_back({std::atol(f[1].c_str()), dof, std::atof(f[3].c_str())});
    } else if (u.rfind("SFE,", 0) == 0 && f.size() > 3 && upper(f[3]) == "PRES") {
      const long el = std::atol(f[1].c_str());
      const int face = std::atoi(f[2].c_str());
      // The pressure stands on the line after the command, and its first value is taken for the
      // whole face.
      if (++i >= lines.size())
        return refuse("pressure values missing");
      const double v = std::atof(fields(trim(lines[i]))[0].c_str());
      // The element must have been read already, since its nodes decide which CalculiX face
      // carries the load.
      const auto e = std::find_if(d->elems.begin(), d->elems.end(),
                                  [&](const Element &x) { return x.id == el; });
      if (e == d->elems.end())
        return refuse("pressure on an unknown element " + std::to_string(el));
      const int g = ccx_face(*e, face);
      if (g == 0)
        return refuse("face " + std::to_string(face) + " of element " + std::to_string(el) +
                      " has no CalculiX face");
      char t[96];
      // The number after P is the CalculiX face, not the deck's: a pressure of 3 on brick face 6
      // of element 7 becomes "7, P2, 3".
      std::snprintf(t, sizeof t, "%ld, P%d, %.9g", el, g, v);
      d->dloads.push_back(t);
    } else if (u.rfind("CDREAD", 0) == 0 || u.rfind("RESUME", 0) == 0) {
      return refuse("a user model to merge cannot be emulated");
    }
  }
  if (d->nodes.empty() || d->elems.empty())
    return refuse("the deck holds no nodes or no elements");
  return 0;
}

void
write_ccx(const std::string &name, const Deck &d, const Command &c)
{
  std::ofstream out(name);
  out << "*HEADING\nTranslated deck\n*NODE\n";
  for (const auto &[id, p] : d.nodes)
    out << id << ", " << p[0] << ", " << p[1] << ", " << p[2] << "\n";
  char buf[64];
  for (const Element &e : d.elems) {
    // read_deck lets only 45, 92 and 95 through, so the last choice stands for 95.
    const char *type = e.et == 92 ? "C3D10" : e.et == 45 ? "C3D8" : "C3D20";
    // Each element gets a keyword of its own, since type and material may change from one to the
    // next. The set named after the material gathers them again for the section.
    out << "*ELEMENT, TYPE=" << type << ", ELSET=M" << e.mat << "\n" << e.id;
    for (size_t k = 0; k < e.nodes.size(); ++k) {
      out << ",";
      // The element number and fifteen nodes make 16 items on the line; the comma before the break
      // marks that the record goes on.
      if (k == 15)
        out << "\n";
      out << e.nodes[k];
    }
    out << "\n";
  }
  // Sections are written only for materials that elements use, because the element sets of other
  // materials would not exist.
  std::set<int> used;
  for (const Element &e : d.elems)
    used.insert(e.mat);
  for (int m : used) {
    const auto it = d.mats.find(m);
    const std::map<std::string, double> props =
        it != d.mats.end() ? it->second : std::map<std::string, double>{};
    // Returns property a when it is given, otherwise b, otherwise the default. Poisson's ratio may
    // stand under either of two names, and NUXY goes first.
    auto get = [&](const char *a, const char *b, double dflt) {
      if (props.count(a))
        return props.at(a);
      return props.count(b) ? props.at(b) : dflt;
    };
    out << "*SOLID SECTION, ELSET=M" << m << ", MATERIAL=MAT" << m << "\n";
    out << "*MATERIAL, NAME=MAT" << m << "\n*ELASTIC\n";
    std::snprintf(buf, sizeof buf, "%.9g, %.9g", get("EX", "EX", 0), get("NUXY", "PRXY", 0));
    out << buf << "\n*DENSITY\n" << get("DENS", "DENS", 0) << "\n";
  }
  out << "*NSET, NSET=NALL\n";
  size_t k = 0;
  for (const auto &n : d.nodes) {
    // The counter goes up in the first test, so the second one sees the number of the current
    // node. A line ends after 16 nodes and after the last one, which leaves no comma behind.
    out << n.first << ((++k % 16 == 0 || k == d.nodes.size()) ? "\n" : ", ");
  }
  // Equations belong to the model part of a CalculiX deck, so they are written before the first
  // step. The constraints follow and then hold in all steps.
  for (const std::string &eq : d.equations)
    out << "*EQUATION\n" << eq << "\n";
  if (!d.boundary.empty()) {
    out << "*BOUNDARY\n";
    for (const std::string &b : d.boundary)
      out << b << "\n";
  }
  // Without an LSWRITE there is still one step, which carries the deck's own forces. main counts
  // the steps in the same way, and the two must agree.
  const size_t steps = c.cases.empty() ? 1 : c.cases.size();
  for (size_t s = 0; s < steps; ++s) {
    out << "*STEP\n*STATIC\n";
    // The map keeps one value per node and direction. The deck's forces go in first and the load
    // case then replaces them: 10 from the deck and 25 from the case at the same place give 25,
    // not 35.
    std::map<std::pair<long, int>, double> f;
    for (const Force &x : d.forces)
      f[{x.node, x.dof}] = x.value;
    if (!c.cases.empty())
      for (const Force &x : c.cases[s])
        f[{x.node, x.dof}] = x.value;
    // OP=NEW removes the forces of the step before, so the load cases do not build up on each
    // other.
    out << "*CLOAD, OP=NEW\n";
    for (const auto &[key, v] : f)
      out << key.first << ", " << key.second << ", " << v << "\n";
    // The face pressures of the deck act in each load case, so they are repeated in each step.
    if (!d.dloads.empty()) {
      out << "*DLOAD\n";
      for (const std::string &l : d.dloads)
        out << l << "\n";
    }
    out << "*NODE PRINT, NSET=NALL\nU\n*NODE PRINT, NSET=NALL\nRF\n*END STEP\n";
  }
}

// The displacement blocks of the listing, one per step.
std::vector<std::map<long, std::array<double, 3>>>
read_dat(const std::string &name)
{
  std::vector<std::map<long, std::array<double, 3>>> blocks;
  std::ifstream in(name);
  std::string line;
  // Guards against the reaction forces, whose rows have the same form of a node number and three
  // values. Their header closes the block, so they are not taken for displacements.
  bool in_block = false;
  while (std::getline(in, line)) {
    if (line.find("displacements (vx,vy,vz) for set NALL") != std::string::npos) {
      // A new block is opened even if no rows follow, so the number of blocks equals the number of
      // headers found.
      blocks.emplace_back();
      in_block = true;
      continue;
    }
    long n = 0;
    double x = 0, y = 0, z = 0;
    if (in_block && std::sscanf(line.c_str(), "%ld %lf %lf %lf", &n, &x, &y, &z) == 4)
      blocks.back()[n] = {x, y, z};
    else if (in_block && !trim(line).empty())
      in_block = false;
  }
  return blocks;
}

bool
write_listing(const std::string &name,
              const Deck &d,
              const std::map<long, std::array<double, 3>> &u)
{
  FILE *fp = std::fopen(name.c_str(), "w");
  if (!fp)
    return false;
  std::fprintf(fp, " PRINT U    NODAL SOLUTION PER NODE\n\n");
  std::fprintf(fp, "    NODE       UX           UY           UZ           USUM\n");
  // Nodes come out in rising order because the map sorts them, and a node without a result is
  // listed with zeros.
  for (const auto &n : d.nodes) {
    std::array<double, 3> v{0, 0, 0};
    const auto it = u.find(n.first);
    if (it != u.end())
      v = it->second;
    std::fprintf(fp, "%8ld %20.12e %20.12e %20.12e %20.12e\n", n.first, v[0], v[1], v[2],
                 std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
  }
  return std::fclose(fp) == 0;
}

} // namespace

int
main(int argc, char **argv)
{
  std::string acf, out;
  // Stops one argument early, since each option looked for is followed by its value.
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "-i"))
      acf = argv[i + 1];
    else if (!std::strcmp(argv[i], "-o"))
      out = argv[i + 1];
  }
  if (acf.empty() || out.empty())
    return refuse("usage: ansys81 -b -p LICENSE [-m M] [-db D] -i STEP.acf -o STEP.out");
  // Removes the extension to get the base name for the argument record, so "a.acf" records to
  // "a.argv"; a name without the extension is used whole.
  const std::string step =
      acf.size() > 4 && acf.substr(acf.size() - 4) == ".acf" ? acf.substr(0, acf.size() - 4) : acf;
  {
    std::ofstream rec(step + ".argv");
    for (int i = 0; i < argc; ++i)
      rec << argv[i] << "\n";
  }
  const char *mode_env = std::getenv("FR_STANDIN_MODE");
  const std::string mode = mode_env && *mode_env ? mode_env : "ccx";
  // A forced failure leaves before the command file is read, but after the arguments have been
  // recorded.
  if (mode.rfind("fail:", 0) == 0)
    return std::atoi(mode.c_str() + 5);
  Command c;
  if (const int st = read_command(acf, &c))
    return st;
  Deck d;
  if (const int st = read_deck(c.deck, &d))
    return st;
  const size_t steps = c.cases.empty() ? 1 : c.cases.size();
  // One empty map per step; in "zero" mode they stay empty, and write_listing then prints zeros
  // for all nodes.
  std::vector<std::map<long, std::array<double, 3>>> blocks(steps);
  int status = 0;
  if (mode == "ccx") {
    // The job name comes from the command file when it sets one, otherwise from the step file.
    const std::string job = (c.job.empty() ? step : c.job) + "_ccx";
    write_ccx(job + ".inp", d, c);
    status = run_ccx(job, job + ".log");
    if (status == 0) {
      blocks = read_dat(job + ".dat");
      // A count that differs would put results under the wrong load case, so it ends the run
      // instead of pairing what there is.
      if (blocks.size() != steps)
        return refuse("CalculiX gave " + std::to_string(blocks.size()) + " result sets for " +
                      std::to_string(steps) + " load cases");
    }
  } else if (mode != "zero") {
    return refuse("unknown FR_STANDIN_MODE " + mode);
  }
  // Written before the status is checked, so a failed CalculiX run also leaves an output file with
  // its status.
  std::ofstream log(out);
  log << "ansys81 stand-in: " << d.nodes.size() << " nodes, " << d.elems.size() << " elements, "
      << steps << " load case(s), status " << status << "\n";
  if (status != 0)
    return status;
  // Cases and listings are paired by position, and the shorter of the two ends the loop. The check
  // above makes sure that blocks has an entry for each step.
  for (size_t s = 0; s < steps && s < c.listings.size(); ++s)
    if (!write_listing(c.listings[s], d, blocks[s]))
      return refuse("cannot write " + c.listings[s]);
  return 0;
}
