// Flaws from outside the program: the batch flaw record, the simple keyword flaw file and the
// flaw description file, each of which becomes the current flaw; and the writer of the flaw
// description file and of the front-only ".frt" point file.
//
// The readers take their words whole and check every one: a word longer than its field, a
// number that is not one, a count out of range, an edge naming a point that does not exist and
// a file that ends inside a section all refuse the file with a caution, and then nothing is
// inserted and the current flaw is empty.
#include "CrkObj/crk_lib.h"
#include "Dgb/dgb_services.h"

#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Keywords and numbers are at most this long (the keyword field holds 40 characters with its
// terminator); the rotation axis words at most 9.
constexpr size_t kMaxWord = 39;
constexpr size_t kMaxAxisWord = 9;
// More control points, control edges, interior points of one edge or front points than any
// flaw has.
constexpr int kMaxCount = 1000000;
constexpr int kMaxFrontPts = 100000;

// ---- The shapes ----

enum class Shape { None, Qrtr, Half, Full, Part, ExtHalf, Through, Donut };

struct ShapeInfo {
  const char *name;
  Shape shape;
  int dims;      ///< dimensions after the name
  int batch_pts; ///< front points of a batch flaw that gives none
  int file_pts;  ///< front points of a simple flaw file
};

constexpr ShapeInfo kShapes[] = {
    {"QrtrEllipse", Shape::Qrtr, 2, 24, 24},         {"HalfEllipse", Shape::Half, 2, 48, 48},
    {"FullEllipse", Shape::Full, 2, 128, 128},       {"PartEllipse", Shape::Part, 3, 128, 128},
    {"ExtHalfEllipse", Shape::ExtHalf, 3, 128, 128}, {"ThroughCrk", Shape::Through, 4, 48, 48},
    {"DonutCrk", Shape::Donut, 4, 0, 128},
};

const ShapeInfo *
find_shape(std::string_view name, bool batch)
{
  for (const ShapeInfo &s : kShapes)
    if (name == s.name && (!batch || s.batch_pts > 0))
      return &s;
  return nullptr;
}

ArbCrackPointDesc
build_template(Shape shape, const float d[4], int num_pts, int fit, int inner, int outer)
{
  switch (shape) {
  case Shape::Qrtr:
    return QrtrEllipsePoints(d[0], d[1], num_pts, fit);
  case Shape::Half:
    return HalfEllipsePoints(d[0], d[1], ArbHalfEllipseFaces(d[0], d[1]), num_pts, fit);
  case Shape::Full:
    return FullEllipsePoints(d[0], d[1], num_pts, 0);
  case Shape::Part:
    return PartEllipsePoints(d[0], d[1], d[2], num_pts, fit);
  case Shape::ExtHalf:
    return ExtHalfEllipsePoints(d[0], d[1], d[2], num_pts, fit);
  case Shape::Through:
    return ThroughPoints(d[0], d[1], d[2], d[3], num_pts, fit);
  case Shape::Donut:
    return DonutPoints(d[0], d[1], d[2], d[3], inner, outer, num_pts, 0);
  case Shape::None:
    break;
  }
  return nullptr;
}

// Places the template, makes it the current flaw, inserts it and frees the template.
int
place_and_insert(ArbCrackPointDesc desc,
                 int axis[3],
                 float angle[3],
                 int euler,
                 float trans[3],
                 int front_region,
                 float front_radius)
{
  ArbPlaceTemplate(desc, axis, angle, euler, trans);
  CrkLibFlaw &f = crk_lib_flaw();
  f.front_region = front_region;
  f.front_radius = front_radius;
  crk_lib_FillGlobalData(desc);
  const int result = crk_lib_Nucleate();
  crk_lib_ClearFlaw();
  crk_lib_UpdateDisplay();
  ArbFreeCrackPointDesc(desc);
  return result;
}

void
caution(const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Caution, text);
}

// The name of the file to read: the one given in batch form (auto_flag set), else the one the
// user chooses in the modal file box (no extension filter); null when none was given or the
// box was cancelled.
const char *
file_name(int auto_flag, const char *name)
{
  if (!auto_flag)
    name = BlockingFileBox(nullptr);
  return name && *name ? name : nullptr;
}

// ---- Reading words ----

// Shows why the file is refused; false, for the reader to pass up.
bool refuse(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

bool
refuse(const char *fmt, ...)
{
  char text[160];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  caution(text);
  return false;
}

class WordReader {
public:
  explicit WordReader(FILE *fp) : fp_(fp) {}

  /// The next word into w: 1, 0 at the end of the file, -1 (refused) when it is longer than max.
  int next(std::string &w, size_t max = kMaxWord)
  {
    w.clear();
    int c;
    while ((c = std::fgetc(fp_)) != EOF && is_space(c)) {
    }
    if (c == EOF) {
      if (std::ferror(fp_)) {
        refuse("The flaw file could not be read");
        return -1;
      }
      return 0;
    }
    bool too_long = false;
    for (; c != EOF && !is_space(c); c = std::fgetc(fp_)) {
      if (w.size() < max)
        w.push_back(char(c));
      else
        too_long = true;
    }
    if (too_long) {
      refuse("Word too long in the flaw file: %s...", w.c_str());
      return -1;
    }
    return 1;
  }

  /// The next word, which must be there: the file may not end inside what 'inside' names.
  bool need(const char *inside, std::string &w, size_t max = kMaxWord)
  {
    const int r = next(w, max);
    if (r == 0)
      return refuse("The flaw file ends inside %s", inside);
    return r > 0;
  }

  bool real(const char *inside, float &v)
  {
    std::string w;
    if (!need(inside, w))
      return false;
    char *end = nullptr;
    errno = 0;
    v = std::strtof(w.c_str(), &end);
    if (end == w.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
      return refuse("Bad number %s in %s of the flaw file", w.c_str(), inside);
    return true;
  }

  bool integer(const char *inside, int &v)
  {
    std::string w;
    if (!need(inside, w))
      return false;
    char *end = nullptr;
    errno = 0;
    const long l = std::strtol(w.c_str(), &end, 10);
    if (end == w.c_str() || *end != '\0' || errno == ERANGE || l < INT_MIN || l > INT_MAX)
      return refuse("Bad integer %s in %s of the flaw file", w.c_str(), inside);
    v = int(l);
    return true;
  }

  /// A count of 0 to kMaxCount.
  bool count(const char *inside, int &n)
  {
    if (!integer(inside, n))
      return false;
    if (n < 0 || n > kMaxCount)
      return refuse("Bad count %d in %s of the flaw file", n, inside);
    return true;
  }

  bool point(const char *inside, GeoPoint &p)
  {
    return real(inside, p.x) && real(inside, p.y) && real(inside, p.z);
  }

private:
  static bool is_space(int c)
  {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }
  FILE *fp_;
};

struct FileCloser {
  FILE *fp;
  ~FileCloser()
  {
    if (fp)
      std::fclose(fp);
  }
};

FILE *
open_flaw_file(const char *name)
{
  FILE *fp = std::fopen(name, "r");
  if (!fp)
    caution("Could not open the selected file");
  return fp;
}

// ---- The simple flaw file ----

struct SimpleFlaw {
  const ShapeInfo *shape = nullptr;
  float dims[4] = {0, 0, 0, 0};
  int inner = 0, outer = 0;
  float trans[3] = {0, 0, 0};
  int axis[3] = {0, 0, 0};
  float angle[3] = {0, 0, 0};
};

int
axis_of(const std::string &w)
{
  return w == "y" ? 1 : w == "z" ? 2 : 0;
}

// The last shape of the file with its numbers, and the placement wherever it stands.
bool
read_simple(WordReader &in, SimpleFlaw &s)
{
  std::string w;
  int r;
  while ((r = in.next(w)) > 0) {
    if (const ShapeInfo *shape = find_shape(w, false)) {
      s.shape = shape;
      for (int i = 0; i < 4; i++) {
        s.dims[i] = 0.0f;
        if (i < shape->dims && !in.real(shape->name, s.dims[i]))
          return false;
      }
      if (shape->shape == Shape::Donut &&
          !(in.integer(shape->name, s.inner) && in.integer(shape->name, s.outer)))
        return false;
    } else if (w == "Translation:") {
      for (float &t : s.trans)
        if (!in.real("Translation:", t))
          return false;
    } else if (w == "Rotation:") {
      for (int k = 0; k < 3; k++) {
        std::string axis;
        if (!in.need("Rotation:", axis, kMaxAxisWord) || !in.real("Rotation:", s.angle[k]))
          return false;
        s.axis[k] = axis_of(axis);
      }
    }
  }
  return r == 0;
}

// ---- The flaw description file ----

struct ReadPoint {
  int pt_num, location;
  GeoPoint coord;
};
struct ReadEdge {
  int edge_num, ends[2], location, edge_type;
  std::vector<GeoPoint> intr;
};
struct Description {
  bool have_points = false, have_edges = false;
  std::vector<ReadPoint> pts;
  std::vector<ReadEdge> edges;
  GeoPlanEqn plane{};
  GeoPoint centroid{};
  bool have_plane = false, have_centroid = false;
};

// The points are stored as they come, so a count larger than the file holds runs into its end
// rather than into a large block.
bool
read_points(WordReader &in, Description &d)
{
  if (d.have_points)
    return refuse("control_points given twice in the flaw file");
  d.have_points = true;
  int n;
  if (!in.count("control_points", n))
    return false;
  for (int i = 0; i < n; i++) {
    ReadPoint p;
    if (!in.integer("control_points", p.pt_num) || !in.integer("control_points", p.location) ||
        !in.point("control_points", p.coord))
      return false;
    d.pts.push_back(p);
  }
  return true;
}

bool
read_edges(WordReader &in, Description &d)
{
  if (!d.have_points)
    return refuse("control_edges before control_points in the flaw file");
  if (d.have_edges)
    return refuse("control_edges given twice in the flaw file");
  d.have_edges = true;
  const char *const where = "control_edges";
  int m;
  if (!in.count(where, m))
    return false;
  const int n = int(d.pts.size());
  for (int i = 0; i < m; i++) {
    ReadEdge e;
    if (!in.integer(where, e.edge_num))
      return false;
    for (int &end : e.ends) {
      if (!in.integer(where, end))
        return false;
      if (end < 0 || end >= n)
        return refuse("Control point %d of edge %d is out of range in the flaw file", end, i);
    }
    int k;
    if (!in.integer(where, e.location) || !in.integer(where, e.edge_type) || !in.count(where, k))
      return false;
    for (int j = 0; j < k; j++) {
      GeoPoint p;
      if (!in.point(where, p))
        return false;
      e.intr.push_back(p);
    }
    d.edges.push_back(std::move(e));
  }
  return true;
}

bool
read_description(WordReader &in, Description &d)
{
  std::string w;
  int r;
  while ((r = in.next(w)) > 0) {
    bool ok = true;
    if (w == "crack_type") {
      std::string ignored;
      ok = in.need("crack_type", ignored);
    } else if (w == "control_points") {
      ok = read_points(in, d);
    } else if (w == "control_edges") {
      ok = read_edges(in, d);
    } else if (w == "plane_equation") {
      ok = in.real("plane_equation", d.plane.a) && in.real("plane_equation", d.plane.b) &&
           in.real("plane_equation", d.plane.c) && in.real("plane_equation", d.plane.d);
      d.have_plane = true;
    } else if (w == "plane_centroid") {
      ok = in.point("plane_centroid", d.centroid);
      d.have_centroid = true;
    } else {
      utl_echo_printf("Unrecognized input %s \n", w.c_str());
    }
    if (!ok)
      return false;
  }
  return r == 0;
}

// Makes what was read the current flaw (which is empty on entry).
void
load_description(const Description &d)
{
  CrkLibFlaw &f = crk_lib_flaw();
  if (!d.pts.empty()) {
    f.nctrl_pts = int(d.pts.size());
    f.ctrl_pts = static_cast<CtrlPtLib *>(utl_calloc(d.pts.size(), sizeof(CtrlPtLib)));
    for (size_t i = 0; i < d.pts.size(); i++)
      f.ctrl_pts[i] = {d.pts[i].pt_num, d.pts[i].location, d.pts[i].coord, nullptr};
  }
  if (!d.edges.empty()) {
    f.nlib_edges = int(d.edges.size());
    f.edge_lib = static_cast<EdgeLib *>(utl_calloc(d.edges.size(), sizeof(EdgeLib)));
    for (size_t i = 0; i < d.edges.size(); i++) {
      const ReadEdge &r = d.edges[i];
      EdgeLib &e = f.edge_lib[i];
      e.edge_num = r.edge_num;
      e.end_pts[0] = r.ends[0];
      e.end_pts[1] = r.ends[1];
      e.location = r.location;
      e.edge_type = r.edge_type;
      e.num_pts = int(r.intr.size()) + 2;
      e.pts = static_cast<GeoPoint *>(utl_calloc(size_t(e.num_pts), sizeof(GeoPoint)));
      e.pts[0] = f.ctrl_pts[r.ends[0]].coord;
      std::copy(r.intr.begin(), r.intr.end(), e.pts + 1);
      e.pts[e.num_pts - 1] = f.ctrl_pts[r.ends[1]].coord;
      e.num_edges = 0;
      e.edges = nullptr;
    }
  }
  if (d.have_plane)
    f.plane_eqn = d.plane;
  if (d.have_centroid)
    f.plane_pt = d.centroid;
}

// ---- Writing ----

const char *
shape_name(int type)
{
  static const char *const names[] = {"QrtrEllipse", "HalfEllipse",    "FullEllipse", "PartEllipse",
                                      "ThroughCrk",  "ExtHalfEllipse", "DonutCrk"};
  return type >= 1 && type <= 7 ? names[type - 1] : nullptr;
}

void
write_xyz(FILE *fp, const ArbPoint &p)
{
  std::fprintf(fp, "%12.6g %12.6g %12.6g\n", p.x, p.y, p.z);
}

bool
valid_for_writing(ArbCrackPointDesc desc)
{
  if (!desc || desc->num_ctrl_pts < 0 || desc->num_ctrl_edges < 0)
    return false;
  for (int k = 0; k < desc->num_ctrl_edges; k++) {
    const CtrlEdge &e = desc->ctrl_edges[k];
    if (e.ctrl_pt0 < 0 || e.ctrl_pt0 >= desc->num_ctrl_pts || e.ctrl_pt1 < 0 ||
        e.ctrl_pt1 >= desc->num_ctrl_pts || e.num_intr_pts < 0 ||
        (e.num_intr_pts > 0 && !e.trans_intr_pts))
      return false;
  }
  return true;
}

int
close_written(FILE *fp)
{
  const bool failed = std::ferror(fp) != 0;
  return std::fclose(fp) == 0 && !failed ? 1 : 0;
}

} // namespace

int
crk_lib_CreateFlaw(ArbCrackInfo *info)
{
  crk_lib_DiscardFlaw();
  if (!info)
    return 0;
  const std::string_view name(info->crack_type, strnlen(info->crack_type, sizeof info->crack_type));
  const ShapeInfo *shape = find_shape(name, true);
  if (!shape)
    return 0;
  if (info->num_pts > kMaxFrontPts) {
    utl_echo_printf("Too many front points (%d) for a flaw\n", info->num_pts);
    return 0;
  }
  const int num_pts = info->num_pts > 0 ? info->num_pts : shape->batch_pts;
  const int fit = info->crv_fit > 0 ? info->crv_fit : 0;
  ArbCrackPointDesc desc = build_template(shape->shape, info->crk_len, num_pts, fit, 0, 0);
  if (!desc)
    return 0;
  return place_and_insert(desc, info->rot_axis, info->rot_deg, info->euler_rot, info->trans,
                          info->front_region, info->front_radius);
}

void
crk_lib_ReadFlaw(int auto_flag, const char *name)
{
  const char *file = file_name(auto_flag, name);
  if (!file)
    return;
  FileCloser fc{open_flaw_file(file)};
  if (!fc.fp)
    return;
  crk_lib_DiscardFlaw();
  SimpleFlaw s;
  WordReader in(fc.fp);
  if (!read_simple(in, s))
    return;
  if (!s.shape) {
    refuse("The flaw file names no flaw shape");
    return;
  }
  ArbCrackPointDesc desc =
      build_template(s.shape->shape, s.dims, s.shape->file_pts, 0, s.inner, s.outer);
  if (!desc)
    return;
  place_and_insert(desc, s.axis, s.angle, 0, s.trans, 0, 0.0f);
}

int
crk_lib_ReadFlawFile(int auto_flag, const char *name)
{
  crk_lib_DiscardFlaw();
  const char *file = file_name(auto_flag, name);
  if (!file)
    return 0;
  FileCloser fc{open_flaw_file(file)};
  if (!fc.fp)
    return 0;
  WordReader in(fc.fp);
  Description d;
  if (!read_description(in, d))
    return 0;
  // The writer puts every section in; a file without one was cut or is not a flaw file, and
  // its flaw would come out without a front or a plane.
  const char *missing = !d.have_points     ? "control_points"
                        : !d.have_edges    ? "control_edges"
                        : !d.have_plane    ? "plane_equation"
                        : !d.have_centroid ? "plane_centroid"
                                           : nullptr;
  if (missing) {
    refuse("The flaw file has no %s section", missing);
    return 0;
  }
  load_description(d);
  return 1;
}

int
crk_lib_WriteFlawFile(ArbCrackPointDesc desc, const char *name)
{
  const char *shape = desc ? shape_name(desc->type) : nullptr;
  if (!shape || !name || !valid_for_writing(desc))
    return 0;
  FILE *fp = std::fopen(name, "w");
  if (!fp)
    return 0;
  std::fprintf(fp, "crack_type\n%s\n", shape);
  std::fprintf(fp, "control_points\n%d\n", desc->num_ctrl_pts);
  for (int i = 0; i < desc->num_ctrl_pts; i++) {
    std::fprintf(fp, "%d %d\n", i, desc->ctrl_pts[i].location);
    write_xyz(fp, desc->ctrl_pts[i].trans_coords);
  }
  std::fprintf(fp, "control_edges\n%d\n", desc->num_ctrl_edges);
  for (int i = 0; i < desc->num_ctrl_edges; i++) {
    const CtrlEdge &e = desc->ctrl_edges[i];
    std::fprintf(fp, "%d %d %d\n", i, e.ctrl_pt0, e.ctrl_pt1);
    std::fprintf(fp, "%d %d\n", e.location, e.edge_type);
    std::fprintf(fp, "%d\n", e.num_intr_pts);
    for (int k = 0; k < e.num_intr_pts; k++)
      write_xyz(fp, e.trans_intr_pts[k]);
  }
  const double *q = desc->trans_plane_eqn;
  std::fprintf(fp, "plane_equation\n%12.6g %12.6g %12.6g %12.6g\n", q[0], q[1], q[2], q[3]);
  std::fprintf(fp, "plane_centroid\n");
  write_xyz(fp, desc->trans_plane_centroid);
  return close_written(fp);
}

std::string
crk_lib_FrontFileName(const char *name)
{
  std::string file = name ? name : "";
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos || file.compare(dot + 1, std::string::npos, "frt") != 0)
    file += ".frt";
  return file;
}

std::vector<ArbPoint>
crk_lib_FrontChain(ArbCrackPointDesc desc)
{
  std::vector<ArbPoint> chain;
  if (!valid_for_writing(desc))
    return chain;
  for (int i = 0; i < desc->num_ctrl_edges; i++) {
    const CtrlEdge &e = desc->ctrl_edges[i];
    if (e.location != 0 || e.edge_type == CRK_EDGE_LINE)
      continue;
    if (chain.empty())
      chain.push_back(desc->ctrl_pts[e.ctrl_pt0].trans_coords);
    chain.insert(chain.end(), e.trans_intr_pts, e.trans_intr_pts + e.num_intr_pts);
    chain.push_back(desc->ctrl_pts[e.ctrl_pt1].trans_coords);
  }
  return chain;
}

int
crk_lib_WriteFrontFile(ArbCrackPointDesc desc, const char *name)
{
  if (!name || !valid_for_writing(desc))
    return 0;
  FILE *fp = std::fopen(crk_lib_FrontFileName(name).c_str(), "w");
  if (!fp)
    return 0;
  for (const ArbPoint &p : crk_lib_FrontChain(desc))
    write_xyz(fp, p);
  return close_written(fp);
}

int
ArbWriteFlawData(ArbCrackPointDesc desc, int all_data, const char *name)
{
  if (!desc || desc->num_ctrl_pts <= 0 || desc->num_ctrl_edges <= 0) {
    utl_echo_printf("No data exists.  No file created.\n");
    return 0;
  }
  if (!name || !name[0])
    return 0;
  // The name the file gets, the front file's extension included, fits the name field.
  const std::string file = all_data ? std::string(name) : crk_lib_FrontFileName(name);
  if (file.size() > static_cast<size_t>(kArbFileNameMax)) {
    utl_echo_printf("File name too long (%s): at most %d characters.\n", file.c_str(),
                    kArbFileNameMax);
    return 0;
  }
  const int ok =
      all_data ? crk_lib_WriteFlawFile(desc, file.c_str()) : crk_lib_WriteFrontFile(desc, name);
  if (!ok)
    utl_echo_printf("Cannot open ouput file (%s)\n", file.c_str());
  return ok;
}
