// The geometry file reader: a first line with the tolerance (and "Version_3"), then records of
// surface patches until the end record. Items are read one by one with bounded conversions;
// every point widens the model box, which goes to the geometry-level model at the end.
#include "Gbl/gbl_readgeom.h"

#include "CrkObj/crk_subcrk.h"
#include "CrkObj/crk_threed.h"
#include "Err/err_pckg.h"
#include "Gbl/gbl_group.h"
#include "Odcp/odc_object.h"
#include "Red/red_addmanif.h"
#include "Red/red_crk.h"
#include "Red/red_defs.h"
#include "Red/red_nmanif.h"
#include "Red/red_pnts.h"
#include "Red/red_subdiv.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A surface of face corner polygons as the measuring pass sees it: six times the volume it
// encloses (negative when the corners run clockwise seen from outside, as the kernel wants
// them), the sum of the terms' sizes, and its directed sides by corner ids, to tell whether it
// closes.
struct Measure {
  double vol6, vol6_size;
  std::map<std::pair<int, int>, int> sides;
};

struct ReadGeomState {
  float model_box[6]; ///< x min, x max, y min, y max, z min, z max of the points read
  std::string record; ///< name of the record being read
  int location;       ///< its location (kExterior, kInterior, kCrack)
  std::vector<std::pair<Face *, std::string>> faces;     ///< the faces made, by record name
  std::vector<std::pair<OdcObject, std::string>> cracks; ///< the crack objects made
  std::string fault;                                     ///< why the last crack record was refused
  // The measuring pass reads every record and builds nothing: it measures the exterior faces,
  // and the exterior and interior faces together (a file may close its solid with interior
  // faces), to tell whether the file lists its faces the other way round.
  bool measuring;
  bool reversed;    ///< faces are built with their corners in the other order
  bool have_origin; ///< origin holds the first corner measured
  double origin[3]; ///< the volumes' apex, near the points for accuracy
  Measure exterior, bounding;
  std::vector<std::array<float, 3>> corners;                  ///< distinct within the tolerance
  std::map<std::array<long long, 3>, std::vector<int>> cells; ///< corners by tolerance cell
};
ReadGeomState rg = {};

/// Longest record name and first line the format allows.
constexpr int kNameMax = 79;
constexpr int kFirstLineMax = 254;

enum Location : int { kExterior = 1, kInterior = 2, kCrack = 3 };

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

void
raise_eof()
{
  if (rg.measuring)
    return;
  err_assert_error(ERR_INFORMATION, "RDGEOM_EOF", nullptr, ERR_NO_PARAM);
}

void
raise_bad_type(int kind)
{
  if (rg.measuring)
    return;
  Param p;
  p.param_i = kind;
  err_assert_error(ERR_INFORMATION, "RDGEOM_BADTYPE", &p, ERR_INT_PARAM);
}

bool
read_int(FILE *fd, int *v)
{
  return fscanf(fd, "%d", v) == 1;
}

bool
read_point(FILE *fd, float p[3])
{
  return fscanf(fd, "%f %f %f", &p[0], &p[1], &p[2]) == 3;
}

void
seed_box(const float p[3])
{
  for (int k = 0; k < 3; k++)
    rg.model_box[2 * k] = rg.model_box[2 * k + 1] = p[k];
}

void
widen_box(const float p[3])
{
  for (int k = 0; k < 3; k++) {
    if (p[k] < rg.model_box[2 * k])
      rg.model_box[2 * k] = p[k];
    if (p[k] > rg.model_box[2 * k + 1])
      rg.model_box[2 * k + 1] = p[k];
  }
}

// n points into pts (three floats each), widening the box; false when the file ends first.
bool
read_points(FILE *fd, long long n, std::vector<float> *pts)
{
  for (long long i = 0; i < n; i++) {
    float p[3];
    if (!read_point(fd, p))
      return false;
    widen_box(p);
    pts->insert(pts->end(), p, p + 3);
  }
  return true;
}

// The tolerance at the start of the file, and the marker word of the version-3 form.
bool
read_start(FILE *fd, bool v3, float *tol)
{
  rewind(fd);
  if (fscanf(fd, "%f", tol) != 1)
    return false;
  return !v3 || fscanf(fd, "%*s") == 0;
}

enum class Header { ok, eof, long_name };

// Name, kind and (version 3, but not for the end record) retain flag of a record. A name longer
// than the format allows is reported as such, with its first characters in name.
Header
read_header(FILE *fd, bool v3, char name[kNameMax + 2], int *kind, int *retain)
{
  if (fscanf(fd, "%80s", name) != 1)
    return Header::eof;
  if (strlen(name) > static_cast<size_t>(kNameMax))
    return Header::long_name;
  if (!read_int(fd, kind))
    return Header::eof;
  *retain = 0;
  // The end record carries no retain flag.
  if (v3 && *kind != -1 && !read_int(fd, retain))
    return Header::eof;
  return Header::ok;
}

// Why the crack of the current record was refused, from the kernel's check of its surface.
void
note_crack_fault()
{
  const RedCrkFault *f = red_crk_fault();
  if (!f || f->kind == RedCrkNoFault)
    return;
  char at[96];
  std::snprintf(at, sizeof at, "(%g, %g, %g)", double(f->at.x), double(f->at.y), double(f->at.z));
  const std::string crack = "crack \"" + rg.record + "\"";
  if (f->kind == RedCrkOutside) {
    rg.fault = crack + ": its point " + at + " lies outside the solid or on one of its faces";
    return;
  }
  std::string other;
  OdcObject crk = 0;
  if (f->face && sas_GetCrkGeoFace(f->face, &crk))
    for (const auto &[o, name] : rg.cracks)
      if (o == crk)
        other = "crack \"" + name + "\"";
  Face *mate = f->face ? sas_GetMateFace(f->face) : nullptr;
  for (const auto &[face, name] : rg.faces)
    if (other.empty() && f->face && (face == f->face || face == mate))
      other = "face \"" + name + "\"";
  if (other.empty())
    other = f->kind == RedCrkCrossesCrack ? "another crack" : "a face of the model";
  rg.fault = crack + " crosses " + other + " at " + at;
}

// A crack patch becomes the surface of a new three-dimensional crack object, which inserts it
// into the model. A crack that could not be inserted is freed again, so no empty crack object
// stays in the crack table.
int
crack_patch(float tol, Geo_type type, Tplgy_pts *vts, Intrp_pts *pts)
{
  const OdcObject crk = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  if (!crk)
    return 0;
  double dtol = tol;
  red_crk_clear_fault();
  if (OdcSendMsg(crk, "oldNucleation", OdcPtrToArg(&dtol), static_cast<OdcArg>(type),
                 OdcPtrToArg(vts), OdcPtrToArg(pts), 0, 0) != 1) {
    note_crack_fault();
    OdcSendMsg(crk, "free", 0, 0, 0, 0, 0, 0);
    return 0;
  }
  rg.cracks.emplace_back(crk, rg.record);
  return 1;
}

// The id of the corner at p among those measured: the first within the tolerance, as the
// kernel merges points, else a new one.
int
corner_id(const float *p, float tol)
{
  const double h = tol > 0 ? double(tol) : 1.0;
  std::array<long long, 3> cell;
  for (int k = 0; k < 3; k++) {
    // A point that is no number matches none and is kept apart.
    const double c = std::floor(double(p[k]) / h);
    cell[k] = std::isfinite(c) ? static_cast<long long>(std::clamp(c, -1e15, 1e15)) : 0;
  }
  for (long long dx = -1; dx <= 1; dx++)
    for (long long dy = -1; dy <= 1; dy++)
      for (long long dz = -1; dz <= 1; dz++) {
        const auto at = rg.cells.find({cell[0] + dx, cell[1] + dy, cell[2] + dz});
        if (at == rg.cells.end())
          continue;
        for (int id : at->second) {
          const auto &q = rg.corners[static_cast<size_t>(id)];
          const double d =
              std::hypot(double(p[0]) - q[0], double(p[1]) - q[1], double(p[2]) - q[2]);
          if (d <= tol)
            return id;
        }
      }
  const int id = static_cast<int>(rg.corners.size());
  rg.corners.push_back({p[0], p[1], p[2]});
  rg.cells[cell].push_back(id);
  return id;
}

// A face's corners into the measure of the measuring pass.
void
measure_face(const std::vector<float> &corners, float tol, Measure *m)
{
  const size_t n = corners.size() / 3;
  if (n < 3)
    return;
  if (!rg.have_origin) {
    for (int k = 0; k < 3; k++)
      rg.origin[k] = corners[k];
    rg.have_origin = true;
  }
  auto rel = [&](size_t i, int k) { return double(corners[3 * i + k]) - rg.origin[k]; };
  for (size_t i = 1; i + 1 < n; i++) {
    const double a[3] = {rel(0, 0), rel(0, 1), rel(0, 2)};
    const double b[3] = {rel(i, 0), rel(i, 1), rel(i, 2)};
    const double c[3] = {rel(i + 1, 0), rel(i + 1, 1), rel(i + 1, 2)};
    const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0]);
    m->vol6 += det;
    m->vol6_size += std::fabs(det);
  }
  std::vector<int> ids(n);
  for (size_t i = 0; i < n; i++)
    ids[i] = corner_id(&corners[3 * i], tol);
  for (size_t i = 0; i < n; i++)
    if (ids[i] != ids[(i + 1) % n])
      m->sides[{ids[i], ids[(i + 1) % n]}]++;
}

// Whether the surface closes: every side run as often one way as the other.
bool
closes(const Measure &m)
{
  if (m.sides.empty())
    return false;
  for (const auto &[side, count] : m.sides) {
    const auto back = m.sides.find({side.second, side.first});
    if (back == m.sides.end() || back->second != count)
      return false;
  }
  return true;
}

// After the measuring pass: the exterior faces close, or close with the interior ones, and
// enclose a volume with their corners running anticlockwise seen from outside.
bool
measured_reversed()
{
  const Measure *m = closes(rg.exterior)   ? &rg.exterior
                     : closes(rg.bounding) ? &rg.bounding
                                           : nullptr;
  return m && m->vol6 > 1e-6 * m->vol6_size;
}

// The faces of a reversed file are built the other way round; a crack's sides keep the order
// the file gives them.
bool
flip(int location)
{
  return rg.reversed && (location == kExterior || location == kInterior);
}

// One patch on its corners and interpolation data, by placement; 1 when it was made.
int
make_patch(
    float tol, Geo_type type, int location, int retain, std::vector<float> &corners, Intrp_pts *pts)
{
  if (rg.measuring) {
    if (location == kExterior)
      measure_face(corners, tol, &rg.exterior);
    if (location == kExterior || location == kInterior)
      measure_face(corners, tol, &rg.bounding);
    return 1;
  }
  Tplgy_pts vts{static_cast<int>(corners.size() / 3), corners.data()};
  Face *f = nullptr;
  int ok = 0;
  switch (location) {
  case kExterior:
    ok = red_a_gextf(tol, type, &vts, pts, &f);
    break;
  case kInterior: {
    // No edges or vertices are given as found: the kernel finds the region and the entities
    // the face shares with it.
    const size_t n = static_cast<size_t>(vts.n_verts);
    std::vector<int> fnd_edges(n, 0), fnd_verts(n, 0);
    std::vector<Edge *> edges(n, nullptr);
    std::vector<Vertex *> verts(n, nullptr);
    ok = red_a_gintf(tol, type, &vts, pts, nullptr, &f, 0, fnd_edges.data(), edges.data(),
                     fnd_verts.data(), verts.data());
    break;
  }
  case kCrack:
    return crack_patch(tol, type, &vts, pts) == 1 ? 1 : 0;
  default:
    return 0;
  }
  if (ok != 1)
    return 0;
  if (f && f->a_ptr)
    sas_geo_face(SET_RETAIN, arg(f->a_ptr), retain, 0, 0);
  if (f)
    rg.faces.emplace_back(f, rg.record);
  return 1;
}

// Seeds the model box from the first record: its counts are skipped and its first point
// taken (for a penny crack the first rim point, the centre being left out of the box).
bool
seed_from_first_record(FILE *fd, bool v3, bool *bad, int *bad_kind)
{
  char name[kNameMax + 2];
  int kind = 0, retain = 0;
  *bad = false;
  // A name too long for the format is refused by the reading proper.
  const Header h = read_header(fd, v3, name, &kind, &retain);
  if (h == Header::eof)
    return false;
  if (h == Header::long_name)
    return true;
  if (kind < 1 || kind > 10) {
    *bad = true;
    *bad_kind = kind;
    return true;
  }
  int skip = 0;
  float p[3];
  switch (kind) {
  case 2:
  case 5:
  case 8:
    if (!read_int(fd, &skip) || !read_int(fd, &skip) || !read_int(fd, &skip))
      return false;
    break;
  case 10:
    if (!read_point(fd, p))
      return false;
    break;
  default:
    if (!read_int(fd, &skip))
      return false;
    break;
  }
  if (!read_point(fd, p))
    return false;
  seed_box(p);
  return true;
}

// The retained geometry-level faces, in ring order, into a new active group with their mates.
void
group_retained_faces(void)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  if (!m || !m->mf_ptr)
    return;
  std::vector<FaceData> kept;
  Face *f = m->mf_ptr;
  do {
    if (f->a_ptr && reinterpret_cast<intptr_t>(sas_geo_face(GET_RETAIN, arg(f->a_ptr), 0, 0, 0)))
      kept.push_back(FaceData{f, GEO});
    f = f->f_next;
  } while (f && f != m->mf_ptr);
  if (kept.empty())
    return;
  gbl_new_group();
  gblFaceCollection col{static_cast<int>(kept.size()), kept.data()};
  gbl_add_face_group(&col);
}

} // namespace

int
gbl_read_pla(FILE *fd, float tol, int location, int retain)
{
  int n = 0;
  if (!read_int(fd, &n)) {
    raise_eof();
    return 0;
  }
  if (n < 3)
    return 0;
  std::vector<float> corners;
  if (!read_points(fd, n, &corners)) {
    raise_eof();
    return 0;
  }
  // The other way round from the same first corner.
  if (flip(location))
    for (size_t a = 3, b = corners.size() - 3; a < b; a += 3, b -= 3)
      std::swap_ranges(corners.begin() + long(a), corners.begin() + long(a + 3),
                       corners.begin() + long(b));
  Intrp_pts pts{0, 0, nullptr};
  return make_patch(tol, PLAN_FACE, location, retain, corners, &pts);
}

int
gbl_read_qua(FILE *fd, float tol, int location, int retain)
{
  int nu = 0, nv = 0, k = 0;
  if (!read_int(fd, &nu) || !read_int(fd, &nv) || !read_int(fd, &k)) {
    raise_eof();
    return 0;
  }
  if (nu < 1 || nv < 1 || k < 0)
    return 0;
  std::vector<float> grid;
  if (!read_points(fd, (static_cast<long long>(nu) + 1) * (static_cast<long long>(nv) + 1),
                   &grid)) {
    raise_eof();
    return 0;
  }
  std::set<std::pair<int, int>> listed;
  for (int i = 0; i < k; i++) {
    int a = 0, b = 0;
    if (!read_int(fd, &a) || !read_int(fd, &b)) {
      raise_eof();
      return 0;
    }
    listed.emplace(a, b);
  }
  // The grid transposed: its border runs the other way round from the same first point.
  if (flip(location)) {
    std::vector<float> t(grid.size());
    for (int j = 0; j <= nv; j++)
      for (int i = 0; i <= nu; i++)
        for (int c = 0; c < 3; c++)
          t[3 * (static_cast<size_t>(nv + 1) * static_cast<size_t>(i) + j) + c] =
              grid[3 * (static_cast<size_t>(nu + 1) * static_cast<size_t>(j) + i) + c];
    grid.swap(t);
    std::set<std::pair<int, int>> swapped;
    for (const auto &[a, b] : listed)
      swapped.emplace(b, a);
    listed.swap(swapped);
    std::swap(nu, nv);
  }
  std::vector<float> corners;
  auto take = [&](int i, int j) {
    const size_t at = 3 * (static_cast<size_t>(nu + 1) * static_cast<size_t>(j) + i);
    corners.insert(corners.end(), grid.begin() + static_cast<long>(at),
                   grid.begin() + static_cast<long>(at + 3));
  };
  auto side = [&](int i, int j) {
    if (listed.count({i, j}))
      take(i, j);
  };
  // The border from (0, 0): up i = 0, along j = nv, down i = nu, back along j = 0.
  take(0, 0);
  for (int j = 1; j < nv; j++)
    side(0, j);
  take(0, nv);
  for (int i = 1; i < nu; i++)
    side(i, nv);
  take(nu, nv);
  for (int j = nv - 1; j >= 1; j--)
    side(nu, j);
  take(nu, 0);
  for (int i = nu - 1; i >= 1; i--)
    side(i, 0);
  Intrp_pts pts{nu, nv, grid.data()};
  return make_patch(tol, BSPL_FACE, location, retain, corners, &pts);
}

int
gbl_read_tri(FILE *fd, float tol, int location, int retain)
{
  int k = 0;
  if (!read_int(fd, &k)) {
    raise_eof();
    return 0;
  }
  if (k < 0)
    return 0;
  std::vector<float> net;
  if (!read_points(fd, 10, &net)) {
    raise_eof();
    return 0;
  }
  bool listed[10] = {};
  for (int i = 0; i < k; i++) {
    int num = 0;
    if (!read_int(fd, &num)) {
      raise_eof();
      return 0;
    }
    if (num >= 0 && num < 10)
      listed[num] = true;
  }
  // The net mirrored across the line from point 0 through point 5: its border runs the other
  // way round from the same first point.
  if (flip(location)) {
    static constexpr int mirror[10] = {0, 4, 7, 9, 1, 5, 8, 2, 6, 3};
    std::vector<float> m(net.size());
    bool was[10];
    std::copy(listed, listed + 10, was);
    for (int b = 0; b < 10; b++) {
      std::copy(net.begin() + 3 * mirror[b], net.begin() + 3 * mirror[b] + 3, m.begin() + 3 * b);
      listed[b] = was[mirror[b]];
    }
    net.swap(m);
  }
  // Border order 0 1 2 3 6 8 9 7 4; the corners 0, 3 and 9 always, the others when listed.
  static constexpr int border[9] = {0, 1, 2, 3, 6, 8, 9, 7, 4};
  std::vector<float> corners;
  for (int b : border)
    if (b == 0 || b == 3 || b == 9 || listed[b])
      corners.insert(corners.end(), net.begin() + 3 * b, net.begin() + 3 * b + 3);
  Intrp_pts pts{10, 0, net.data()};
  return make_patch(tol, BZIE_FACE, location, retain, corners, &pts);
}

int
gbl_read_pennyintcrk(FILE *fd, float tol)
{
  float c[3];
  std::vector<float> rim;
  if (!read_point(fd, c) || !read_points(fd, 4, &rim)) {
    raise_eof();
    return 0;
  }
  GeoPoint centre{c[0], c[1], c[2]};
  GeoPoint points[4];
  for (int k = 0; k < 4; k++)
    points[k] = GeoPoint{rim[3 * k], rim[3 * k + 1], rim[3 * k + 2]};
  if (rg.measuring)
    return 1;
  const OdcObject crk = OdcSendFactoryMsg(InternCrkClass, "new", 0, 0, 0, 0, 0);
  if (!crk)
    return 0;
  const double t = tol;
  red_crk_clear_fault();
  const int made = static_cast<int>(OdcSendMsg(crk, "initiatePennyIntern", OdcPtrToArg(&t),
                                               OdcPtrToArg(&centre), OdcPtrToArg(points), 0, 0, 0));
  if (made == 1)
    rg.cracks.emplace_back(crk, rg.record);
  else
    note_crack_fault();
  // A crack left without faces would stay in the crack table and be saved with the model.
  if (made != 1 && !OdcSendMsg(crk, "isCrackValid", 0, 0, 0, 0, 0, 0))
    OdcSendMsg(crk, "free", 0, 0, 0, 0, 0, 0);
  return made;
}

// The records up to the end record; 1, or 0 at the first that could not be read.
static int
read_records(FILE *fd, bool v3, float tol)
{
  for (;;) {
    char name[kNameMax + 2];
    int kind = 0, retain = 0;
    const Header h = read_header(fd, v3, name, &kind, &retain);
    if (h == Header::eof) {
      raise_eof();
      return 0;
    }
    if (h == Header::long_name) {
      if (!rg.measuring)
        printf("Error reading facet: %s\n", name);
      return 0;
    }
    if (kind == -1)
      return 1;
    rg.record = name;
    int ok = 0;
    if (kind >= 1 && kind <= 9) {
      const int location = (kind - 1) / 3 + 1;
      switch ((kind - 1) % 3) {
      case 0:
        ok = gbl_read_pla(fd, tol, location, retain);
        break;
      case 1:
        ok = gbl_read_qua(fd, tol, location, retain);
        break;
      default:
        ok = gbl_read_tri(fd, tol, location, retain);
        break;
      }
    } else if (kind == 10) {
      ok = gbl_read_pennyintcrk(fd, tol);
    } else {
      raise_bad_type(kind);
      return 0;
    }
    if (ok != 1) {
      if (!rg.measuring)
        printf("Error reading facet: %s\n", name);
      return 0;
    }
  }
}

const char *
gbl_readgeom_fault(void)
{
  return rg.fault.c_str();
}

int
gbl_readgeom_reversed(const char *file)
{
  if (!rg.reversed)
    return 0;
  utl_echo_printf("gbl_readgeom: the faces of %s run the other way round; read reversed.\n",
                  file ? file : "the geometry file");
  return 1;
}

int
gbl_readgeom(FILE *fd)
{
  if (!fd)
    return 0;
  char line[kFirstLineMax + 2] = {};
  rewind(fd);
  if (!fgets(line, sizeof line, fd) ||
      (strlen(line) == kFirstLineMax + 1 && line[kFirstLineMax] != '\n')) {
    raise_eof();
    return 0;
  }
  float tol = 0;
  char word[kNameMax + 1] = {};
  const int items = sscanf(line, "%f %79s", &tol, word);
  if (items < 1) {
    raise_eof();
    return 0;
  }
  // Points are merged within the tolerance: a negative one or one that is no number would
  // merge nothing, or everything, and no face would come out as the file draws it.
  if (!std::isfinite(tol) || tol < 0) {
    printf("Error reading the tolerance: %g is not a finite number of at least 0\n", double(tol));
    return 0;
  }
  const bool v3 = items == 2 && strcmp(word, "Version_3") == 0;

  rg = {};
  bool bad = false;
  int bad_kind = 0;
  if (!read_start(fd, v3, &tol) || !seed_from_first_record(fd, v3, &bad, &bad_kind)) {
    raise_eof();
    return 0;
  }
  if (bad) {
    raise_bad_type(bad_kind);
    return 0;
  }
  float seeded[6];
  std::copy(rg.model_box, rg.model_box + 6, seeded);

  // A first pass builds nothing and measures whether the faces run the other way round; a file
  // that pass cannot read whole is read as it stands, and refused by the pass that builds.
  rg.measuring = true;
  const bool reversed =
      read_start(fd, v3, &tol) && read_records(fd, v3, tol) == 1 && measured_reversed();
  rg = {};
  std::copy(seeded, seeded + 6, rg.model_box);
  rg.reversed = reversed;
  if (!read_start(fd, v3, &tol)) {
    raise_eof();
    return 0;
  }
  if (read_records(fd, v3, tol) != 1)
    return 0;

  red_setmodel(GEO_MODEL);
  Model *geo = nullptr;
  red_getcurrmodel(&geo);
  if (geo && geo->a_ptr)
    sas_geo_model(SET_GMODEL_BOX, arg(geo->a_ptr), arg(rg.model_box), 0, 0);
  group_retained_faces();
  red_sdv_reset();
  red_setmodel(GEO_MODEL);
  return 1;
}
