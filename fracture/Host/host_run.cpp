// The stages of the headless run. Each stage checks what it was given, reports a failure in one
// line on standard error and ends the run with the stage's status; the interactive program's
// menu commands do the same work with dialogs, which the batch host answers here.
#include "Host/host_run.h"

#include "Ait/ait.h"
#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_threed.h"
#include "Dgb/dgb_params.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_runtul.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_tulio.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gbl/tul_stubs.h"
#include "Host/host_batch.h"
#include "Host/host_crk_dialogs.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_auto.h"
#include "Msh/msh_loops.h"
#include "Msh/msh_mapped.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_defs.h"
#include "Red/red_hedit.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_parent.h"
#include "Ugn/ugn_triad.h"
#include "Utl/lst.h"
#include "Utl/utl_echo.h"
#include "Utl/utlfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char *kStageNames[HostStageCount] = {
    "read", "mesh", "conditions", "tables", "deck", "solve", "import", "SIFs", "growth", "save"};

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

int refuse(int status, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// The terminal's standard error: while the solver runs, descriptors 1 and 2 go to the run's log.
int terminal_err = STDERR_FILENO;
int terminal_out = STDOUT_FILENO;

void
write_all(int fd, const std::string &text)
{
  for (size_t done = 0; done < text.size();) {
    const ssize_t w = write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR)
      continue;
    if (w <= 0)
      break;
    done += size_t(w);
  }
}

// While it lives, a line on the terminal's standard output every ten seconds says that the
// stage is still running and for how long.
class Progress {
public:
  explicit Progress(const char *stage) : stage_(stage), thread_([this] { run(); }) {}
  ~Progress()
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Progress(const Progress &) = delete;
  Progress &operator=(const Progress &) = delete;

private:
  void run()
  {
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    for (int k = 1;; k++) {
      if (wake_.wait_until(lock, t0 + std::chrono::seconds(10 * k), [this] { return done_; }))
        return;
      write_all(terminal_out, "fr_run: " + std::string(stage_) + " still running, " +
                                  std::to_string(10 * k) + " s\n");
    }
  }
  const char *stage_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

int vrefuse(int status, const char *fmt, va_list ap);

// One line on standard error; the status it gives back is the run's.
int
refuse(int status, const char *fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  const int s = vrefuse(status, fmt, ap);
  va_end(ap);
  return s;
}

int
vrefuse(int status, const char *fmt, va_list ap)
{
  std::fflush(stdout);
  std::fflush(stderr);
  char buf[2048];
  const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  std::string line = "fr_run: ";
  line += buf;
  if (n >= int(sizeof buf))
    line += "...";
  line += '\n';
  write_all(terminal_err, line);
  return status;
}

// While it lives, standard output and standard error (the solver child's as well as the
// run's own) go to the log file; its end puts them back.
class SolverLog {
public:
  explicit SolverLog(const std::string &path)
  {
    std::fflush(stdout);
    std::fflush(stderr);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
      return;
    saved_out_ = dup(STDOUT_FILENO);
    saved_err_ = dup(STDERR_FILENO);
    if (saved_out_ < 0 || saved_err_ < 0 || dup2(fd, STDOUT_FILENO) < 0 ||
        dup2(fd, STDERR_FILENO) < 0) {
      restore();
      ::close(fd);
      return;
    }
    ::close(fd);
    terminal_err = saved_err_;
    terminal_out = saved_out_;
  }
  ~SolverLog()
  {
    restore();
  }
  SolverLog(const SolverLog &) = delete;
  SolverLog &operator=(const SolverLog &) = delete;

private:
  void restore()
  {
    std::fflush(stdout);
    std::fflush(stderr);
    if (saved_out_ >= 0) {
      dup2(saved_out_, STDOUT_FILENO);
      ::close(saved_out_);
    }
    if (saved_err_ >= 0) {
      dup2(saved_err_, STDERR_FILENO);
      ::close(saved_err_);
    }
    saved_out_ = saved_err_ = -1;
    terminal_err = STDERR_FILENO;
    terminal_out = STDOUT_FILENO;
  }
  int saved_out_ = -1, saved_err_ = -1;
};

bool
exists(const std::string &path)
{
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

GeoPoint
vertex_xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v && v->a_ptr)
    sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return p;
}

// The file names of the run, next to the job file.
struct Names {
  std::string step1; ///< <job>_STEP_1 with its directory: the deck and the results
  std::string deck;
  std::string saved;
  std::string info; ///< prefix of the per-front result files
  std::string log;  ///< the solver's output
};

Names
names_of(const HostJob *job)
{
  Names n;
  n.step1 = host_job_path(job, job->name + "_STEP_1");
  n.deck = n.step1 + ".tul";
  n.log = n.step1 + ".log";
  n.saved = host_job_path(job, job->name + "_STEP_2.fys");
  // The propagation loop's name of step 1, load case 1, displacement correlation.
  n.info = n.step1 + "_STEP_01_lc_01_DCor";
  return n;
}

// ---- Read

// The edges where the faces read do not close a solid, each by its two ends, the first few of
// them; "" when there is none.
std::string
open_edges()
{
  constexpr int kNamed = 4;
  Edge *edges[kNamed] = {};
  const int n = gbl_chk_open_edges(edges, kNamed);
  std::string text;
  for (int i = 0; i < std::min(n, kNamed); i++) {
    Edgeuse *eu = edges[i]->eeu_ptr;
    Vertex *a = eu && eu->euvu_ptr ? eu->euvu_ptr->vuv_ptr : nullptr;
    Vertex *b = eu && eu->eueu_mate_ptr && eu->eueu_mate_ptr->euvu_ptr
                    ? eu->eueu_mate_ptr->euvu_ptr->vuv_ptr
                    : nullptr;
    const GeoPoint p = vertex_xyz(a), q = vertex_xyz(b);
    char one[160];
    std::snprintf(one, sizeof one, "%s(%g, %g, %g)-(%g, %g, %g)", i ? ", " : "", p.x, p.y, p.z, q.x,
                  q.y, q.z);
    text += one;
  }
  if (n > kNamed)
    text += " and " + std::to_string(n - kNamed) + " more";
  return text;
}

int
stage_read(const HostJob *job)
{
  const std::string path = host_job_path(job, job->geometry);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0)
    return refuse(HostExitRead, "cannot open geometry file %s: %s", path.c_str(),
                  std::strerror(errno));
  if (!S_ISREG(st.st_mode))
    return refuse(HostExitRead, "geometry file %s is not a regular file", path.c_str());
  if (st.st_size > UtlFileReadLimit())
    return refuse(HostExitRead,
                  "geometry file %s is %lld bytes, more than this machine's memory (%lld bytes)",
                  path.c_str(), static_cast<long long>(st.st_size), UtlFileReadLimit());
  FILE *fd = std::fopen(path.c_str(), "rb");
  if (!fd)
    return refuse(HostExitRead, "cannot open geometry file %s: %s", path.c_str(),
                  std::strerror(errno));
  const int ok = gbl_readgeom(fd);
  std::fclose(fd);
  if (ok != 1) {
    const std::string why = gbl_readgeom_fault();
    return refuse(HostExitRead, "geometry file %s refused%s%s", path.c_str(),
                  why.empty() ? "" : ": ", why.c_str());
  }
  if (const std::string open = open_edges(); !open.empty())
    return refuse(HostExitRead, "geometry file %s: the faces do not close a solid; open edges %s",
                  path.c_str(), open.c_str());
  gbl_readgeom_reversed(path.c_str());
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  return HostExitOk;
}

// ---- Mesh

// Every subregion edge still at its least subdivision is cut into segments no longer than the
// job's size (crack edges: the job's crack size); edges on the other side of a crack follow
// their mates. The template of a crack tip takes layers + 1 segments along each edge out of
// the tip, so an edge gets at least that many per tip at its ends: the mouth of a surface
// crack, between its two tips, holds both templates side by side. A crack edge that ends at a
// tip (the mouth) is also cut no coarser than twice the front's segments at that tip, so that
// the crack's face grades from the front to the mouth without the slivers that a few long
// segments there would leave.
//
// With a front size, an edge of the crack's faces alone that leaves the front (one end on it,
// the edge not on it) is graded linearly from a first segment of the front size at the front
// to one no longer than the crack size, and the side opposite the front of a four-sided crack
// face with one front edge takes the front edge's count: such a face is mapped into rows of
// elements along the front, the first row as wide as the front size, which is the distance
// behind the front at which the crack opening is sampled.
struct EdgeCut {
  Edge *e;
  Vertex *ends[2];
  double length, n;
  bool crack, templates, front;
  float ratio; ///< first segment over last, from ends[0]
};

// A crack-front vertex: on a front, or a tip where a front meets the outer surface.
bool
on_front(Vertex *v)
{
  if (!v)
    return false;
  const DCvt c = sas_GetDCvt(v);
  return c == vFrntBdry || c == vMixedBdry;
}

// The edges of a face's first loop in loop order.
std::vector<Edge *>
loop_edges(Face *f)
{
  std::vector<Edge *> out;
  const std::vector<Loop *> loops = msh_loops_from_outer(f);
  if (loops.empty())
    return out;
  for (Vertexuse *vu : msh_loop_uses(loops[0]))
    if (vu && vu->upptr == EDGEUSE && vu->up.vueu_ptr)
      out.push_back(vu->up.vueu_ptr->eue_ptr);
  return out;
}

// The job's size that an edge's subdivision follows, for messages.
struct SizeUsed {
  const char *name;
  double value;
};

SizeUsed
size_of_cut(const HostJob *job, const EdgeCut &c)
{
  if (c.ratio != 1.0f)
    return {"front_size", job->front_size};
  if (c.crack && job->crack_mesh_size > 0)
    return {"crack_mesh_size", job->crack_mesh_size};
  return {"mesh_size", job->mesh_size};
}

// The crack's smallest extent across its plane: the least non-zero side of the box around the
// ends of its edges. A first row behind the front as wide as half of it leaves no room for the
// rows that sample the crack's opening.
double
crack_extent(const std::vector<EdgeCut> &cuts)
{
  double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
  bool any = false;
  for (const EdgeCut &c : cuts)
    for (Vertex *v : c.ends)
      if (c.crack && v) {
        const GeoPoint p = vertex_xyz(v);
        const double x[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; k++) {
          lo[k] = std::min(lo[k], x[k]);
          hi[k] = std::max(hi[k], x[k]);
        }
        any = true;
      }
  if (!any)
    return 0;
  double least = 0;
  const double span = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  for (int k = 0; k < 3; k++) {
    const double side = hi[k] - lo[k];
    // A side of rounding's size is the plane's normal, not an extent.
    if (side > 1e-6 * span && (least == 0 || side < least))
      least = side;
  }
  return least;
}

// ---- Subdivision of the model's edges. Each step below sets the segment counts by one policy;
// subdivide_edges takes them in order and then cuts the edges.

// A count is the edge's length over the size rounded up, less this slack: an edge a whole
// number of sizes long does not take one more segment for the rounding of its length.
constexpr double kCountSlack = 1e-4;
// The uses around one edge are walked at most this far: a ring that does not close is broken.
constexpr int kMaxRadialUses = 64;
// An edge leaving a tip on a crack face has segments no longer than this many of the shortest
// front segment at the tip.
constexpr double kTipSegmentsOverFront = 2;
// The first row behind the front is narrower than this share of the crack's extent.
constexpr double kFrontShareOfExtent = 0.5;
// An ellipse between its axes is curved more sharply by the cube of the side ratio; its
// segments are graded by the side ratio to this power.
constexpr double kEllipseGradingPower = 1.5;
// A side ratio of a four-sided crack face above this is a circle's: its segments stay even.
constexpr double kCircularSideRatio = 0.9;
constexpr double kPi = 3.14159265358979323846;
// A face whose loop has k segments holds about the nodes of a square of k / this a side.
constexpr double kSidesOfSquare = 4;
// More segments than this on one edge is a size that does not fit the model.
constexpr double kMaxSegmentsPerEdge = 10000;
// The job's element kind of quadrilaterals.
constexpr int kQuadrilaterals = 4;

// The segments of a length cut at most size long.
double
whole_count(double length, double size)
{
  return std::ceil(length / size - kCountSlack);
}

bool
odd_count(double n)
{
  return std::fmod(n, 2) != 0;
}

// Whether a face that takes crack-tip templates (one not of a crack) holds the edge.
bool
on_template_face(Edge *e)
{
  Edgeuse *eu = e->eeu_ptr;
  for (int i = 0; eu && i < kMaxRadialUses; i++) {
    if (eu->upptr == LOOPUSE && eu->up.eulu_ptr && eu->up.eulu_ptr->lufu_ptr) {
      Face *f = eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
      if (f && sas_FaceIsPartOfCrk(f) == 0)
        return true;
    }
    eu = eu->eueu_radial_ptr;
    if (eu == e->eeu_ptr)
      break;
  }
  return false;
}

bool
is_tip(Vertex *v)
{
  return v && sas_VtIsTip(v) != 0;
}

// Every edge of the model with its ends, its kind and the count its mesh size gives; false,
// with the size it followed, for an edge whose length could not be taken.
bool
collect_cuts(const HostJob *job, std::vector<EdgeCut> *cuts, SizeUsed *failed)
{
  const double size = job->mesh_size;
  const double crack_size = job->crack_mesh_size > 0 ? job->crack_mesh_size : size;
  for (Edge *e : red_level_ring<Edge>(SRG_MODEL, EDGE)) {
    red_setmodel(SRG_MODEL);
    if (!e->a_ptr || sas_GetDSedge(e) == sOther)
      continue;
    float length = 0;
    const bool crack = sas_EdgeIsPartOfCrk(e) != 0;
    if (gbl_geo_edge_length(e, &length) != 1 || !(length > 0)) {
      *failed = crack && job->crack_mesh_size > 0 ? SizeUsed{"crack_mesh_size", crack_size}
                                                  : SizeUsed{"mesh_size", size};
      return false;
    }
    const double edge_size = crack ? crack_size : size;
    EdgeCut c{e,
              {nullptr, nullptr},
              length,
              // No size: the edge keeps its least subdivision.
              edge_size > 0 ? whole_count(length, edge_size) : 1.0,
              crack,
              on_template_face(e),
              sas_GetDCedge(e) == eFrntBdry,
              1.0f};
    Edgeuse *eu = e->eeu_ptr;
    if (eu && eu->euvu_ptr && eu->eueu_mate_ptr && eu->eueu_mate_ptr->euvu_ptr) {
      c.ends[0] = eu->euvu_ptr->vuv_ptr;
      c.ends[1] = eu->eueu_mate_ptr->euvu_ptr->vuv_ptr;
    }
    cuts->push_back(c);
  }
  return true;
}

// The shortest segment of the front edges at a tip: crack edges on crack faces only.
double
front_segment(const std::vector<EdgeCut> &cuts, Vertex *tip)
{
  double best = 0;
  for (const EdgeCut &o : cuts)
    if (o.crack && !o.templates && (o.ends[0] == tip || o.ends[1] == tip)) {
      const double seg = o.length / std::max(o.n, 1.0);
      best = best > 0 ? std::min(best, seg) : seg;
    }
  return best;
}

// An edge at a tip: on a template face it takes the template's rows from each tip end; on a
// crack face beside the templates its segments follow the front's at the tip.
void
count_tip_rows(std::vector<EdgeCut> &cuts, int layers)
{
  for (EdgeCut &c : cuts) {
    for (int k = 0; k < 2; k++) {
      if (!is_tip(c.ends[k]) || (k == 1 && c.ends[1] == c.ends[0]))
        continue;
      const int tip_ends = is_tip(c.ends[1 - k]) ? 2 : 1;
      if (c.templates)
        c.n = std::max(c.n, double(layers + 1) * tip_ends);
      const double seg = c.crack && c.templates ? front_segment(cuts, c.ends[k]) : 0;
      if (seg > 0)
        c.n = std::max(c.n, whole_count(c.length, kTipSegmentsOverFront * seg));
    }
  }
}

// False, said on standard error, when the first row behind the front is too wide for the
// rows that sample the crack's opening.
bool
front_size_fits(double front_size, const std::vector<EdgeCut> &cuts)
{
  const double extent = crack_extent(cuts);
  if (extent > 0 && !(front_size < extent * kFrontShareOfExtent)) {
    refuse(HostExitMesh, "front_size %g is not smaller than half the crack's extent %g", front_size,
           extent);
    return false;
  }
  return true;
}

// The ratio of first over last segment, from ends[0], of an edge leaving the front at one end
// graded linearly from the front size w to a last segment.
float
front_grading(bool from_end0, double w, double last)
{
  return float(from_end0 ? w / last : last / w);
}

// Rows along the front: edges leaving it graded from the front size, linearly, so that the
// mean segment (front size + last) / 2 fits the edge a whole number of times with the last
// segment no longer than the crack size.
void
grade_rows_from_front(std::vector<EdgeCut> &cuts, double front_size, double crack_size)
{
  for (EdgeCut &c : cuts) {
    const bool at0 = on_front(c.ends[0]), at1 = on_front(c.ends[1]);
    if (!c.crack || c.templates || c.front || at0 == at1 || !(c.length > front_size))
      continue;
    const double w = front_size, s = std::max(crack_size, w);
    const double n = whole_count(2 * c.length, w + s);
    const double last = 2 * c.length / n - w;
    c.n = n;
    if (n > 1 && last > w)
      c.ratio = front_grading(at0, w, last);
    else
      c.n = whole_count(c.length, w);
  }
}

// The cut of an edge or of its mate.
EdgeCut *
cut_of(std::vector<EdgeCut> &cuts, Edge *e)
{
  for (EdgeCut &c : cuts)
    if (c.e == e || c.e == sas_GetMateEdge(e))
      return &c;
  return nullptr;
}

// Whether a face is a crack's, in the model and meshed.
bool
meshed_crack_face(Face *f)
{
  red_setmodel(SRG_MODEL);
  return f->a_ptr && sas_FaceIsPartOfCrk(f) && sas_GetDSface(f) != sOther;
}

// Which end of an edge lies nearer a vertex.
int
near_end(const EdgeCut *c, Vertex *v)
{
  const GeoPoint p = vertex_xyz(v), e0 = vertex_xyz(c->ends[0]), e1 = vertex_xyz(c->ends[1]);
  auto d2 = [&p](const GeoPoint &q) {
    return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z);
  };
  return d2(e0) <= d2(e1) ? 0 : 1;
}

// A front that is no circle (an ellipse: the sides a and b from its inner curve, half-way to the
// centre, differ in length) is curved more sharply at the end of the longer side, by the cube of
// the side ratio for an ellipse between its axes: the front edge fc's segments are graded from
// the crack size at the other end down by the side ratio to the power 3/2 there, and the
// opposite side oc follows, so that the front's elements follow its curvature.
//
// The grading is no steeper than leaves the last segment, at the end of the major axis, as
// long as the front size: shorter, the first row's elements there are deeper than long and
// K_I at that end scatters (on a 1:3 ellipse with a front size of a fortieth of the major
// axis, last segments of half the front size gave 9.8 % below and 4.2 % above Irwin's solution
// at its two ends). The front edge's parameter runs evenly in the ellipse's parametric angle
// phi, n segments graded linearly in it from d phi down to r d phi over the quarter pi / 2; the
// last one is the minor semi-axis (twice the shorter side) times r d phi long.
void
follow_front_curvature(EdgeCut *fc,
                       EdgeCut *oc,
                       const EdgeCut *a,
                       const EdgeCut *b,
                       double crack_size,
                       double front_size)
{
  const EdgeCut *longer = a->length > b->length ? a : b;
  const double side = std::min(a->length, b->length) / longer->length;
  double r = std::pow(side, kEllipseGradingPower);
  Vertex *tip = on_front(longer->ends[0]) ? longer->ends[0] : longer->ends[1];
  Vertex *inner = tip == longer->ends[0] ? longer->ends[1] : longer->ends[0];
  const double s_max = crack_size > 0 ? crack_size : fc->length / std::max(fc->n, 1.0);
  if (r < kCircularSideRatio && s_max > 0) {
    // The graded segments from s_max down to r s_max have the mean s_max (1 + r) / 2.
    const double n = std::max(fc->n, whole_count(2 * fc->length, s_max * (1 + r)));
    fc->n = n;
    // The last segment 2 b r d phi with d phi = pi / (n (1 + r)), b the minor semi-axis, is the
    // front size where r / (1 + r) = q below.
    const double minor = 2 * std::min(a->length, b->length);
    const double q = front_size * n / (minor * kPi);
    if (front_size > 0 && q < 1)
      r = std::min(1.0, std::max(r, q / (1 - q)));
    fc->ratio = float(near_end(fc, tip) == 0 ? r : 1 / r);
    oc->ratio = float(near_end(oc, inner) == 0 ? r : 1 / r);
  }
}

using SidePairs = std::vector<std::pair<EdgeCut *, EdgeCut *>>;

// A four-sided crack face with one front edge: the side opposite it takes its count, and its
// two sides leaving the front, which must have one count for the map, are answered as a pair.
SidePairs
match_four_sided_faces(std::vector<EdgeCut> &cuts, double crack_size, double front_size)
{
  SidePairs side_pairs;
  for (Face *f : red_level_ring<Face>(SRG_MODEL, FACE)) {
    if (!meshed_crack_face(f))
      continue;
    const std::vector<Edge *> loop = loop_edges(f);
    if (loop.size() != 4)
      continue;
    int fronts = 0, at = -1;
    for (int i = 0; i < 4; i++)
      if (sas_GetDCedge(loop[size_t(i)]) == eFrntBdry) {
        fronts++;
        at = i;
      }
    if (fronts != 1)
      continue;
    EdgeCut *fc = cut_of(cuts, loop[size_t(at)]), *oc = cut_of(cuts, loop[size_t((at + 2) % 4)]);
    EdgeCut *a = cut_of(cuts, loop[size_t((at + 1) % 4)]);
    EdgeCut *b = cut_of(cuts, loop[size_t((at + 3) % 4)]);
    if (fc && oc && a && b && a != b && !fc->templates && !oc->templates && !a->templates &&
        !b->templates && a->length > 0 && b->length > 0)
      follow_front_curvature(fc, oc, a, b, crack_size, front_size);
    if (fc && oc && !oc->templates)
      oc->n = fc->n;
    // The sides of a ring of such faces (those of a non-circular front differ in length) are
    // joined.
    if (a && b && a != b)
      side_pairs.emplace_back(a, b);
  }
  return side_pairs;
}

// A front edge of a crack face that is not mapped into rows (a polygon's face, whose loop is
// its front edges and its mouth) is cut at the front size: the free mesher's first row behind
// it is about as deep as the front's segments are long, and the opening is read there.
void
cut_free_fronts(std::vector<EdgeCut> &cuts, double front_size)
{
  std::vector<const EdgeCut *> mapped;
  for (Face *f : red_level_ring<Face>(SRG_MODEL, FACE)) {
    if (!meshed_crack_face(f))
      continue;
    const std::vector<Edge *> loop = loop_edges(f);
    int fronts = 0;
    Edge *front = nullptr;
    for (Edge *e : loop)
      if (sas_GetDCedge(e) == eFrntBdry) {
        fronts++;
        front = e;
      }
    if (loop.size() == 4 && fronts == 1)
      mapped.push_back(cut_of(cuts, front));
  }
  for (EdgeCut &c : cuts)
    if (c.crack && c.front && !c.templates &&
        std::find(mapped.begin(), mapped.end(), &c) == mapped.end())
      c.n = std::max(c.n, whole_count(c.length, front_size));
}

// Each set of joined sides takes its largest count, graded from the front size.
void
join_side_counts(const SidePairs &side_pairs, double front_size)
{
  for (bool changed = true; changed;) {
    changed = false;
    for (auto [a, b] : side_pairs)
      if (a->n != b->n) {
        a->n = b->n = std::max(a->n, b->n);
        changed = true;
      }
  }
  for (auto [a, b] : side_pairs)
    for (EdgeCut *c : {a, b}) {
      if (c->templates || c->front || !c->crack)
        continue;
      const bool at0 = on_front(c->ends[0]), at1 = on_front(c->ends[1]);
      if (at0 == at1)
        continue;
      const double w = front_size, last = 2 * c->length / c->n - w;
      c->ratio = last > w ? front_grading(at0, w, last) : 1.0f;
    }
}

// The all-quadrilateral mesher needs an even count of segments around the crack's face: a
// mouth takes one more segment when the front's segments and its own add up to an odd count.
void
even_mouths(std::vector<EdgeCut> &cuts)
{
  double front = 0;
  for (const EdgeCut &c : cuts)
    if (c.crack && !c.templates)
      front += c.n;
  for (EdgeCut &c : cuts)
    if (c.crack && c.templates && is_tip(c.ends[0]) && is_tip(c.ends[1]) && front > 0 &&
        odd_count(c.n + front))
      c.n += 1;
}

// A tip's half template takes the first two vertices of the uncracked boundary ahead of the
// tip as its front nodes, and lays its other nodes as far ahead as the mouth's first two
// segments behind the tip reach. An edge leaving the mouth on the outer face (at a tip, or at
// the corner of a corner crack's two mouths) is therefore graded from the mouth's segment at
// that end up to its own size, each segment at most this share of the first longer than the
// one before: cut evenly at the mesh size, the first vertex ahead lay up to eight mouth
// segments away and the template's cells and the free mesh beside them had corners down to 1
// to 4 and up to 176 to 178 degrees (13 and 160 beside the corner of a corner crack).
constexpr double kAheadGrowth = 0.5;
// Two vertices closer than this (the sum of the coordinates' differences) stand at one place.
constexpr double kSamePlace = 1e-6;

// The shortest mouth segment at a vertex of the mouth on its outer faces (crack edges on
// template faces); 0 at any other vertex.
double
mouth_segment(const std::vector<EdgeCut> &cuts, Vertex *v)
{
  if (!v)
    return 0;
  // A mouth vertex other than a tip is one of two, one on each side of the crack, and the
  // mouth's edges are listed once: the vertices are matched by their place.
  const GeoPoint p = vertex_xyz(v);
  auto same = [&p, v](Vertex *w) {
    if (w == v)
      return true;
    if (!w)
      return false;
    const GeoPoint q = vertex_xyz(w);
    return std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z) < kSamePlace;
  };
  double best = 0;
  for (const EdgeCut &o : cuts)
    if (o.crack && o.templates && (same(o.ends[0]) || same(o.ends[1]))) {
      const double seg = o.length / std::max(o.n, 1.0);
      best = best > 0 ? std::min(best, seg) : seg;
    }
  return best;
}

// The count of segments, linear from w at the tip, whose last is no longer than the size s
// and whose steps are at most kAheadGrowth w; 0 when the edge is too short to grade.
double
ahead_count(double length, double w, double s)
{
  const double most = whole_count(length, w);
  for (double n = std::max(2.0, whole_count(length, std::max(s, w))); n < most; n++) {
    const double last = 2 * length / n - w;
    if (last < w)
      break;
    if (last <= s && (last - w) / (n - 1) <= kAheadGrowth * w)
      return n;
  }
  return 0;
}

void
grade_ahead_of_tips(std::vector<EdgeCut> &cuts, double size)
{
  for (EdgeCut &c : cuts) {
    if (c.crack || !c.templates || c.ratio != 1.0f)
      continue;
    const double w0 = mouth_segment(cuts, c.ends[0]), w1 = mouth_segment(cuts, c.ends[1]);
    const bool at0 = w0 > 0, at1 = w1 > 0;
    if (at0 == at1)
      continue;
    const double w = at0 ? w0 : w1;
    if (!(w > 0) || !(c.length > 2 * w))
      continue;
    const double s = size > 0 ? size : c.length / std::max(c.n, 1.0);
    const double n = ahead_count(c.length, w, s);
    if (n > 0) {
      c.n = std::max(n, c.n);
      const double last = 2 * c.length / c.n - w;
      c.ratio = last > w ? front_grading(at0, w, last) : 1.0f;
    } else {
      c.n = std::max(c.n, whole_count(c.length, w));
    }
  }
}

// A crack face meshed unstructured and the cuts of its loop.
struct FreeFace {
  Face *f;
  std::vector<EdgeCut *> loop;
};

bool
odd_loop(const FreeFace &ff)
{
  double k = 0;
  for (const EdgeCut *c : ff.loop)
    k += c->n;
  return odd_count(k);
}

// The crack faces that are meshed unstructured (see mesh_crack_faces): those with no front
// edge or only front edges.
std::vector<FreeFace>
free_crack_faces(std::vector<EdgeCut> &cuts)
{
  std::vector<FreeFace> free_faces;
  for (Face *f : red_level_ring<Face>(SRG_MODEL, FACE)) {
    if (!meshed_crack_face(f))
      continue;
    const std::vector<Edge *> loop = loop_edges(f);
    size_t fronts = 0;
    for (Edge *e : loop)
      if (sas_GetDCedge(e) == eFrntBdry)
        fronts++;
    if (loop.empty() || (fronts != 0 && fronts != loop.size()))
      continue;
    FreeFace ff{f, {}};
    for (Edge *e : loop)
      if (EdgeCut *c = cut_of(cuts, e))
        ff.loop.push_back(c);
    free_faces.push_back(ff);
  }
  return free_faces;
}

// How many crack faces hold the edge, mapped ones included.
int
crack_faces_holding(std::vector<EdgeCut> &cuts, const EdgeCut *c)
{
  int n = 0;
  for (Face *f : red_level_ring<Face>(SRG_MODEL, FACE)) {
    if (!meshed_crack_face(f))
      continue;
    for (Edge *e : loop_edges(f))
      if (cut_of(cuts, e) == c)
        n++;
  }
  return n;
}

// The unstructured crack faces need an even count of segments round them for quadrilaterals:
// a face with an odd count takes one more segment on an edge that it shares with another such
// face of odd count (both become even), else on an edge that no other crack face shares.
void
even_free_faces(std::vector<EdgeCut> &cuts)
{
  std::vector<FreeFace> free_faces = free_crack_faces(cuts);
  for (FreeFace &ff : free_faces) {
    if (!odd_loop(ff))
      continue;
    EdgeCut *pick = nullptr;
    for (EdgeCut *c : ff.loop) {
      if (c->front || c->templates || c->ratio != 1.0f)
        continue;
      for (const FreeFace &other : free_faces)
        if (&other != &ff && odd_loop(other) &&
            std::find(other.loop.begin(), other.loop.end(), c) != other.loop.end())
          pick = c;
      if (pick)
        break;
    }
    for (size_t i = 0; !pick && i < ff.loop.size(); i++)
      if (!ff.loop[i]->front && !ff.loop[i]->templates &&
          crack_faces_holding(cuts, ff.loop[i]) == 1)
        pick = ff.loop[i];
    if (pick)
      pick->n += 1;
  }
}

// The nodes the faces will get: a face whose loop has k segments holds about (k / 4)^2, as a
// square of k / 4 segments a side does.
double
face_node_estimate(const std::vector<EdgeCut> &cuts)
{
  double nodes = 0;
  for (Face *f : red_level_ring<Face>(SRG_MODEL, FACE)) {
    red_setmodel(SRG_MODEL);
    if (!f->a_ptr || sas_GetDSface(f) == sOther)
      continue;
    double k = 0;
    for (Edge *e : loop_edges(f))
      for (const EdgeCut &c : cuts)
        if (c.e == e || c.e == sas_GetMateEdge(e)) {
          k += c.n;
          break;
        }
    const double side = k / kSidesOfSquare;
    nodes += std::max(k, side * side);
  }
  return nodes;
}

// Every edge cut into its count of segments; false, with the size it followed, for an edge
// that could not be.
bool
cut_edges(const HostJob *job, const std::vector<EdgeCut> &cuts, SizeUsed *failed)
{
  // A count no edge can take is refused before any edge is cut: cutting the others first would
  // only spend time and memory on a mesh that is thrown away.
  for (const EdgeCut &c : cuts)
    if (c.n > kMaxSegmentsPerEdge) {
      *failed = size_of_cut(job, c);
      return false;
    }
  for (const EdgeCut &c : cuts) {
    float ratio = c.ratio;
    red_setmodel(SRG_MODEL);
    if (c.n <= 1)
      continue;
    // Uniform counts go through the subdivision service; graded ones keep their ratio.
    bool ok = false;
    if (ratio == 1.0f) {
      SbdvData req{reinterpret_cast<char *>(c.e), 0, 0, 1.0f, int(c.n), {1, 1}};
      GblSbdvCol col{1, &req};
      gbl_sdv_ve(&col);
      red_setmodel(SRG_MODEL);
      ok = c.e->a_ptr && reinterpret_cast<intptr_t>(
                             sas_srg_edge(GET_NSEG_SE, arg(c.e->a_ptr), 0, 0, 0)) == intptr_t(c.n);
    } else {
      ok = red_sdv_ve(c.e, int(c.n), &ratio, 0) == 1;
    }
    if (!ok) {
      *failed = size_of_cut(job, c);
      return false;
    }
  }
  return true;
}

int
subdivide_edges(const HostJob *job, int layers, SizeUsed *failed, double *face_nodes)
{
  const double crack_size = job->crack_mesh_size > 0 ? job->crack_mesh_size : job->mesh_size;
  const double front_size = job->front_size;
  std::vector<EdgeCut> cuts;
  if (!collect_cuts(job, &cuts, failed))
    return 0;
  if (front_size > 0)
    cut_free_fronts(cuts, front_size);
  count_tip_rows(cuts, layers);
  if (front_size > 0) {
    if (!front_size_fits(front_size, cuts)) {
      failed->name = nullptr;
      return 0;
    }
    grade_rows_from_front(cuts, front_size, crack_size);
    join_side_counts(match_four_sided_faces(cuts, crack_size, front_size), front_size);
  }
  even_mouths(cuts);
  if (job->elem_kind == kQuadrilaterals)
    even_free_faces(cuts);
  grade_ahead_of_tips(cuts, job->mesh_size);
  *face_nodes = face_node_estimate(cuts);
  if (!cut_edges(job, cuts, failed))
    return 0;
  red_setmodel(SRG_MODEL);
  return 1;
}

// The crack faces that no map meshes well are meshed unstructured before the automatic
// meshing of the rest: a face whose whole loop is front (the automatic meshing would map a
// round crack bilinearly between four of its vertices, whose angles are nearly straight, into
// elements with corners of 15 to 20 and 156 to 169 degrees along the front), and a face with
// no front edge (three-sided ones would be collapsed into a fan of degenerate elements). As in
// the automatic meshing, a face that the unstructured mesher refuses (an odd count of segments
// round it for quadrilaterals) is tried again with other quadtree factors and triangles; one
// that still fails is left to the automatic meshing.
void
mesh_crack_faces()
{
  for (Face *f : red_level_ring<Face>(SRG_MODEL, FACE)) {
    red_setmodel(SRG_MODEL);
    if (!f->a_ptr || !sas_FaceIsPartOfCrk(f) || sas_GetDSface(f) == sOther)
      continue;
    const std::vector<Edge *> loop = loop_edges(f);
    size_t fronts = 0;
    for (Edge *e : loop)
      if (sas_GetDCedge(e) == eFrntBdry)
        fronts++;
    if (loop.empty() || (fronts != 0 && fronts != loop.size()))
      continue;
    (void)msh_free_face(f);
  }
  red_setmodel(SRG_MODEL);
}

// A crack face mapped into rows along its front (four sides, one of them front).
bool
mapped_front_face(Face *f)
{
  if (!f || !meshed_crack_face(f))
    return false;
  const std::vector<Edge *> loop = loop_edges(f);
  int fronts = 0;
  for (Edge *e : loop)
    if (sas_GetDCedge(e) == eFrntBdry)
      fronts++;
  return loop.size() == 4 && fronts == 1;
}

// The mesh vertex's place, set on it and on its mate across the crack.
void
place_vertex(Vertex *v, GeoPoint p)
{
  sas_vertex(SET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  if (Vertex *mate = sas_GetMateVt(v); mate && mate->a_ptr)
    sas_vertex(SET_XYZ, arg(mate->a_ptr), arg(&p), 0, 0);
}

GeoPoint
unit_of(GeoPoint a)
{
  const double l = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
  return l > 0 ? GeoPoint{float(a.x / l), float(a.y / l), float(a.z / l)} : GeoPoint{0, 0, 0};
}

// The map of a crack face into rows interpolates its first row between the two sides, which
// start front_size from the front: along a front that is no circle (an ellipse) the row between
// them ran up to a fifth deeper or shallower than front_size, and the opening, read where the
// first row's inner side crosses the front's normal, was read there. Each first-row vertex inside
// such a face is set front_size behind its front vertex along the front's normal in the crack's
// plane (the normal the opening is read along: the front's direction at a vertex is the mean of
// its two edges'). The vertices on the sides stay where their edges' grading put them.
void
hold_first_rows(double front_size)
{
  // How far off its place, as a share of front_size, a first-row vertex may stand and stay.
  constexpr double kRowHeld = 0.01;
  struct Row {
    Vertex *front;
    double across; ///< |cosine| of the edge with the front's direction: the least is taken
  };
  std::map<Vertex *, Row> rows;
  std::map<Vertex *, std::vector<Vertex *>> along; // a front vertex's neighbours on the front
  const std::vector<Edge *> edges = red_level_ring<Edge>(MSH_MODEL, EDGE);
  for (Edge *e : edges) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    if (!a || !b || !a->a_ptr || !b->a_ptr)
      continue;
    if (sas_GetDCedge(e) == eFrntBdry) {
      along[a].push_back(b);
      along[b].push_back(a);
    }
  }
  for (Edge *e : edges) {
    Vertex *a = nullptr, *b = nullptr;
    red_setmodel(MSH_MODEL);
    red_g_ve(e, &a, &b);
    if (!a || !b || !a->a_ptr || !b->a_ptr || sas_GetDCedge(e) == eFrntBdry)
      continue;
    if (on_front(b))
      std::swap(a, b);
    if (!on_front(a) || on_front(b))
      continue;
    const auto ring = along.find(a);
    if (ring == along.end() || ring->second.size() != 2)
      continue;
    sasTopEntity parent{};
    parent.type = MODEL;
    sas_GetMshVtParentEntity(b, SRG, &parent);
    if (parent.type != FACE || !mapped_front_face(parent.top.f))
      continue;
    red_setmodel(MSH_MODEL);
    const GeoPoint f = vertex_xyz(a), p = vertex_xyz(b), v0 = vertex_xyz(ring->second[0]),
                   v1 = vertex_xyz(ring->second[1]);
    const GeoPoint t = unit_of(GeoPoint{v1.x - v0.x, v1.y - v0.y, v1.z - v0.z});
    const GeoPoint d = unit_of(GeoPoint{p.x - f.x, p.y - f.y, p.z - f.z});
    const double across = std::fabs(double(t.x) * d.x + double(t.y) * d.y + double(t.z) * d.z);
    const auto it = rows.find(b);
    if (it == rows.end() || across < it->second.across)
      rows[b] = Row{a, across};
  }
  red_setmodel(MSH_MODEL);
  for (auto [v, row] : rows) {
    const std::vector<Vertex *> &n = along[row.front];
    const GeoPoint f = vertex_xyz(row.front), p = vertex_xyz(v);
    const GeoPoint f0 = vertex_xyz(n[0]), f1 = vertex_xyz(n[1]);
    // The front's direction at the vertex: the mean of its two edges' directions.
    const GeoPoint e0 = unit_of(GeoPoint{f.x - f0.x, f.y - f0.y, f.z - f0.z});
    const GeoPoint e1 = unit_of(GeoPoint{f1.x - f.x, f1.y - f.y, f1.z - f.z});
    const GeoPoint t = unit_of(GeoPoint{e0.x + e1.x, e0.y + e1.y, e0.z + e1.z});
    const GeoPoint d{p.x - f.x, p.y - f.y, p.z - f.z};
    const double along_t = double(d.x) * t.x + double(d.y) * t.y + double(d.z) * t.z;
    const GeoPoint m = unit_of(GeoPoint{float(d.x - along_t * t.x), float(d.y - along_t * t.y),
                                        float(d.z - along_t * t.z)});
    if (m.x == 0 && m.y == 0 && m.z == 0)
      continue;
    const GeoPoint want{float(f.x + front_size * m.x), float(f.y + front_size * m.y),
                        float(f.z + front_size * m.z)};
    // A row the map already put there (a circular front's) is left as it is.
    const double off = std::hypot(double(want.x) - p.x, double(want.y) - p.y, double(want.z) - p.z);
    if (off > kRowHeld * front_size)
      place_vertex(v, want);
  }
  red_setmodel(SRG_MODEL);
}

// The faces the last automatic meshing left unmeshed, each by the centre of its corners, the
// first few of them.
std::string
failed_faces()
{
  constexpr int kNamed = 4;
  int n = 0, named = 0;
  const MshAutoFace *log = msh_automatic_log(&n);
  std::string text;
  for (int i = 0; i < n; i++) {
    if (log[i].method != MshAutoMethod::Failed)
      continue;
    if (named++ == kNamed) {
      text += ", ...";
      break;
    }
    red_setmodel(SRG_MODEL);
    GeoPoint c{0, 0, 0};
    int corners = 0;
    const std::vector<Loop *> loops = msh_loops_from_outer(log[i].f_srg);
    if (!loops.empty())
      for (Vertexuse *vu : msh_loop_uses(loops[0]))
        if (vu && vu->vuv_ptr) {
          const GeoPoint p = vertex_xyz(vu->vuv_ptr);
          c = {c.x + p.x, c.y + p.y, c.z + p.z};
          corners++;
        }
    if (corners > 0)
      c = {c.x / corners, c.y / corners, c.z / corners};
    char one[96];
    std::snprintf(one, sizeof one, "%sthe face about (%g, %g, %g)", named > 1 ? ", " : "", c.x, c.y,
                  c.z);
    text += one;
  }
  red_setmodel(SRG_MODEL);
  return text;
}

std::vector<std::pair<OdcObject, int>> solid_cracks();

// The cracks whose fronts the job's front size cannot reach: a front edge that is not the front
// side of a four-sided crack face (the faces mapped into rows along the front) lies on a crack
// face that the mesher fills from the crack-tip templates, whose first row is the template's.
void
warn_unmapped_fronts(const HostJob *job)
{
  if (!(job->front_size > 0))
    return;
  red_setmodel(GEO_MODEL);
  std::vector<Edge *> mapped;
  std::vector<std::pair<Edge *, OdcObject>> fronts;
  Model *m = nullptr;
  red_getcurrmodel(&m);
  if (!m || !m->mf_ptr)
    return;
  Face *f = m->mf_ptr;
  do {
    if (f->a_ptr && sas_FaceIsPartOfCrk(f) && sas_GetDSface(f) != sOther) {
      const std::vector<Edge *> loop = loop_edges(f);
      red_setmodel(GEO_MODEL);
      OdcObject crk = 0;
      sas_GetCrkGeoFace(f, &crk);
      int n = 0;
      Edge *front = nullptr;
      std::vector<Edge *> own;
      for (Edge *e : loop)
        if (sas_GetDCedge(e) == eFrntBdry) {
          n++;
          front = e;
          own.push_back(e);
          fronts.emplace_back(e, crk);
        }
      if (loop.size() == 4 && n == 1)
        mapped.push_back(front);
      // A face of front and mouth edges (a surface crack's) gets its row from the free mesher.
      else if (n > 0 && size_t(n) < loop.size())
        mapped.insert(mapped.end(), own.begin(), own.end());
    }
    f = f->f_next;
  } while (f && f != m->mf_ptr);
  std::vector<OdcObject> warned;
  for (auto [e, crk] : fronts) {
    if (std::find(mapped.begin(), mapped.end(), e) != mapped.end() ||
        std::find(mapped.begin(), mapped.end(), sas_GetMateEdge(e)) != mapped.end() ||
        std::find(warned.begin(), warned.end(), crk) != warned.end())
      continue;
    warned.push_back(crk);
    int tag = -1;
    for (auto [c, t] : solid_cracks())
      if (c == crk)
        tag = t;
    std::fprintf(stderr,
                 "fr_run: warning: crack %d: front_size %g is not honoured: its crack faces are "
                 "not mapped into rows along the front, the first row is the crack-tip "
                 "template's\n",
                 tag, double(job->front_size));
  }
  red_setmodel(SRG_MODEL);
}

// Quarter-point triangles along a front leave each front node with its own fan of triangles,
// and a triangle between coincident crack faces on a curved front has no true quarter-point
// map: K by displacement correlation swings by several per cent from node to node (on the
// penny 5 to 7 % off the closed form where quadrilaterals stay within 1.5 %). The faces mapped
// into rows along a front keep their first row in quadrilaterals; where a triangle still has an
// edge on a front (a face meshed unstructured: a polygon's or a surface crack's), one line per
// crack.
void
warn_triangles_at_fronts()
{
  std::vector<OdcObject> lined;
  for (Face *f : red_level_ring<Face>(MSH_MODEL, FACE)) {
    red_setmodel(MSH_MODEL);
    const std::vector<Edge *> loop = loop_edges(f);
    if (loop.size() != 3 || std::none_of(loop.begin(), loop.end(),
                                         [](Edge *e) { return sas_GetDCedge(e) == eFrntBdry; }))
      continue;
    sasTopEntity parent{};
    parent.type = MODEL;
    sas_GetMshFaceParentEntity(f, GEO, &parent);
    red_setmodel(GEO_MODEL);
    OdcObject crk = 0;
    if (parent.type == FACE && parent.top.f && sas_GetCrkGeoFace(parent.top.f, &crk) && crk &&
        std::find(lined.begin(), lined.end(), crk) == lined.end())
      lined.push_back(crk);
  }
  red_setmodel(GEO_MODEL);
  for (auto [crk, tag] : solid_cracks())
    if (std::find(lined.begin(), lined.end(), crk) != lined.end())
      std::fprintf(stderr,
                   "fr_run: warning: crack %d: quadratic triangles along its fronts: K by "
                   "displacement correlation varies by several per cent from point to point; "
                   "element quad is accurate\n",
                   tag);
  red_setmodel(SRG_MODEL);
}

// The entities of a kind in the current model.
long
count_of(Desc_type kind)
{
  long n = 0;
  char *first = red_g_b(FIRST, kind);
  for (char *x = first; x;) {
    n++;
    x = red_g_b(NEXT, kind);
    if (x == first)
      break;
  }
  return n;
}

// The direct solver holds the whole system, n^2 values of 8 bytes for n equations: a model
// whose system would not fit in the machine's memory is refused before its deck is written.
int
too_large(const HostJob *job, double equations, const char *verb)
{
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page <= 0)
    return HostExitOk;
  const double memory = double(pages) * double(page);
  const double need = equations * equations * 8.0;
  if (need <= memory)
    return HostExitOk;
  return refuse(HostExitMesh,
                "the model %s %.0f equations: its system needs %.3g GB, more than the %.3g GB of "
                "this machine (mesh_size %g, crack_mesh_size %g, front_size %g)",
                verb, equations, need / 1e9, memory / 1e9, double(job->mesh_size),
                double(job->crack_mesh_size), double(job->front_size));
}

int
stage_mesh(const HostJob *job)
{
  mshQtreeParams qt;
  mshMergeParams mp;
  mshDisplayParams dp;
  mshGenType gen;
  mshBoolean cart, templates;
  mshIntFunc fn;
  int layers = 1;
  gblGetMeshParams(&qt, &mp, &dp, &gen, &cart, &fn, &templates, &layers);
  gblSetMeshParams(job->elem_kind == 3, qt.ref_factor, qt.bdry_factor, cart == mshTrue, 1);
  // Crack tips always get their templates in a fracture run.
  gblSetMeshTemplates(1, layers);
  SizeUsed failed_size{"mesh_size", job->mesh_size};
  double face_nodes = 0;
  if ((job->mesh_size > 0 || job->crack_mesh_size > 0 || job->front_size > 0) &&
      !subdivide_edges(job, layers, &failed_size, &face_nodes))
    return failed_size.name ? refuse(HostExitMesh, "the edges could not be subdivided to %s %g",
                                     failed_size.name, failed_size.value)
                            : HostExitMesh;
  warn_unmapped_fronts(job);
  // Quadratic elements have about three nodes per corner node.
  if (const int s = too_large(job, 3 * face_nodes * (job->quad ? 3 : 1), "would have about");
      s != HostExitOk)
    return s;
  // The free mesh of a surface crack's face (its front and its mouth) takes a first row as deep
  // as the front size behind the front.
  msh_set_front_row(job->front_size);
  mesh_crack_faces();
  // Triangles or quadrilaterals, mapped cells split along their first diagonal; quadratic
  // triangles leave the first row of a crack face mapped into rows along its front whole, in
  // quarter-point quadrilaterals.
  gbl_set_elemtype(job->elem_kind == 3 ? 0 : 1);
  gbl_set_diagopt(0);
  msh_set_whole_front_cells(job->elem_kind == 3 && job->quad);
  const int failed = gbl_msh_automatic(0);
  msh_set_whole_front_cells(0);
  msh_set_front_row(0);
  if (print_echo)
    utl_echo_printf("\n");
  if (failed != 0)
    return refuse(HostExitMesh, "%d faces could not be meshed: %s", failed, failed_faces().c_str());
  if (job->front_size > 0)
    host_hold_first_rows(job->front_size);
  // Faces meshed one by one may still not join into the closed surface of a solid (a corner
  // out of its face's plane): that is the mesh's failure, not the deck's.
  if (red_chk_nonmanifold(MSH_MODEL) != 1)
    return refuse(HostExitMesh, "the meshed faces do not close a solid");
  red_setmodel(MSH_MODEL);
  const double nodes = double(count_of(VERTEX)) + (job->quad ? double(count_of(EDGE)) : 0.0);
  red_setmodel(SRG_MODEL);
  if (const int s = too_large(job, 3 * nodes, "has"); s != HostExitOk)
    return s;
  if (job->quad == 0 && sas_chk_crksexist())
    std::fprintf(stderr, "fr_run: warning: linear elements on a cracked model: K by displacement "
                         "correlation needs quadratic (quarter-point) elements at the fronts and "
                         "will be poor\n");
  else if (job->elem_kind != kQuadrilaterals)
    warn_triangles_at_fronts();
  return HostExitOk;
}

// ---- Conditions

// A condition record of the table, uniform over its entity, in the global frame: per axis a
// prescribed displacement or a load; no rotations or moments prescribed.
template <class Record>
Record
condition_record(const HostBc &bc)
{
  Record r{};
  r.cs_num = -1;
  for (int c = 0; c < 6; c++) {
    r.force[c] = c < 3 && bc.motion[c] ? gasFalse : gasTrue;
    r.unif_val[c] = c < 3 ? bc.value[c] : 0.0f;
  }
  return r;
}

int
stage_conditions(const HostJob *job)
{
  float centre[3] = {0, 0, 0}, half = 0;
  gbl_chk_modelsize(centre, &half);
  // Points are taken as lying on an entity within a five-thousandth of the model's half size.
  float tol = half > 0 ? 2e-4f * half : 1e-5f;
  for (const HostBc &bc : job->bcs) {
    GeoPoint pt{bc.at[0], bc.at[1], bc.at[2]};
    red_setmodel(GEO_MODEL);
    int key = -1;
    char *added = nullptr;
    const char *kind = "face";
    if (bc.entity == HostBcFace) {
      Map_pnt mp{};
      if (gbl_clstpt_face(GEO, &tol, &pt, &mp, 0) == 1 && mp.face && mp.face->a_ptr &&
          sas_GetDSface(mp.face) == sNot) {
        gasFaceBCs r = condition_record<gasFaceBCs>(bc);
        r.mrp_num = -1;
        gas_AddFaceBCs(&r, &key);
        added = sas_geo_face(ADD_BC, arg(mp.face->a_ptr), key, 0, 0);
      }
    } else if (bc.entity == HostBcEdge) {
      kind = "edge";
      EdgPnt ep{};
      if (gbl_clstpt_edge(GEO, &tol, &pt, &ep, 0) == 1 && ep.edge && ep.edge->a_ptr) {
        gasEdgeBCs r = condition_record<gasEdgeBCs>(bc);
        r.mrp_num = -1;
        gas_AddEdgeBCs(&r, &key);
        added = sas_geo_edge(ADD_BC, arg(ep.edge->a_ptr), key, 0, 0);
      }
    } else {
      kind = "vertex";
      VtxPnt vp{};
      if (gbl_clstpt_vertex(GEO, &tol, &pt, &vp, 0) == 1 && vp.vertex && vp.vertex->a_ptr) {
        gasVtBCs r = condition_record<gasVtBCs>(bc);
        gas_AddVertBCs(&r, &key);
        added = sas_geo_vertex(ADD_BC, arg(vp.vertex->a_ptr), key, 0, 0);
      }
    }
    if (key < 0)
      return refuse(HostExitConditions,
                    "line %d: the point (%g, %g, %g) lies on no %s of the model", bc.line, bc.at[0],
                    bc.at[1], bc.at[2], kind);
    if (!added)
      return refuse(HostExitConditions, "line %d: the condition could not be attached to the %s",
                    bc.line, kind);
  }
  red_setmodel(GEO_MODEL);
  return HostExitOk;
}

// ---- Tables

// The material of the solid: the job's, set into every material record, or the default record.
void
apply_material(const HostJob *job)
{
  int key = -1;
  for (bool more = gas_GetFirstMP(&key) == gasTrue && job->has_material; more;
       more = gas_GetNextMP(&key) == gasTrue) {
    gasMatProps e{};
    if (gas_GetMPs(key, &e) != gasTrue || !e.mp_handle)
      continue;
    e.mp_handle->E11 = job->young;
    e.mp_handle->v12 = job->poisson;
    e.mp_handle->G12 = job->young / (2 * (1 + job->poisson));
    if (job->has_kic)
      e.mp_handle->kIc1 = job->kic;
  }
}

// The modulus and Poisson's ratio of the first material record.
void
material_of_model(float *young, float *poisson)
{
  *young = 0;
  *poisson = 0;
  gasMatProps e{};
  const int key = gas_ValidMPNum();
  if (key >= 0 && gas_GetMPs(key, &e) == gasTrue && e.mp_handle) {
    *young = e.mp_handle->E11;
    *poisson = e.mp_handle->v12;
  }
}

int
stage_tables(const HostJob *job, HostRunReport *report)
{
  apply_material(job);
  material_of_model(&report->young, &report->poisson);
  AitSetGblAnalParams(job->quad, 0);
  if (AitInitialize(aitGET) != 1)
    return refuse(HostExitTables, "the analysis tables could not be built from the mesh");
  AitGetNumNodes(&report->nodes);
  AitGetNumElements(&report->elements);
  if (report->nodes <= 0 || report->elements <= 0)
    return refuse(HostExitTables, "the mesh has no boundary elements");
  return HostExitOk;
}

// ---- Deck

// Written under a temporary name beside the deck and renamed once complete, so a deck of an
// earlier run is replaced only by a whole one.
int
stage_deck(const HostJob *job, const Names &n)
{
  const std::string tmp = n.deck + ".tmp" + std::to_string(getpid());
  FILE *fp = std::fopen(tmp.c_str(), "w");
  if (!fp)
    return refuse(HostExitDeck, "cannot create %s: %s", tmp.c_str(), std::strerror(errno));
  TUL_cd_set_file(fp);
  const int ok = gbl_writetul(job->quad);
  TUL_cd_set_file(nullptr);
  const bool flushed = std::fflush(fp) == 0 && std::ferror(fp) == 0 && fsync(fileno(fp)) == 0;
  const bool closed = std::fclose(fp) == 0;
  if (ok != 1 || !flushed || !closed) {
    std::remove(tmp.c_str());
    return refuse(HostExitDeck,
                  ok != 1 ? "the deck %s could not be written from the mesh"
                          : "the deck %s could not be written to disk",
                  n.deck.c_str());
  }
  if (std::rename(tmp.c_str(), n.deck.c_str()) != 0) {
    const int e = errno;
    std::remove(tmp.c_str());
    return refuse(HostExitDeck, "cannot rename %s to %s: %s", tmp.c_str(), n.deck.c_str(),
                  std::strerror(e));
  }
  return HostExitOk;
}

// ---- Solve

int
stage_solve(const HostJob *job, const Names &n, HostRunReport *report)
{
  std::vector<char> file(n.deck.begin(), n.deck.end());
  file.push_back('\0');
  DgbRunTUL run{file.data(), 1, 0, job->quad, 0, 0, 1};
  std::vector<std::string> argv;
  gbl_tul_argv(&run, n.deck.c_str(), &argv);
  if (!host_on_path(argv[0].c_str()))
    return refuse(HostExitSolverStart, "%s not found on the search path (PATH)", argv[0].c_str());
  int status = -1;
  gbl_tul_run_wait(argv, &status);
  if (status == -1)
    return refuse(HostExitSolverStart, "%s could not be started", argv[0].c_str());
  // A run stopped from outside ends here, whatever the solver managed before it stopped.
  if (const int sig = gbl_tul_interrupted())
    return refuse(HostExitSolverStatus, "stopped by signal %d; %s was stopped with it", sig,
                  argv[0].c_str());
  if (WIFSIGNALED(status))
    return refuse(HostExitSolverStatus, "%s was ended by signal %d", argv[0].c_str(),
                  WTERMSIG(status));
  report->solver_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return refuse(HostExitSolverStatus, "%s ended with status %d", argv[0].c_str(),
                  report->solver_status);
  return HostExitOk;
}

// ---- Import

int
stage_import(const Names &n)
{
  if (gbl_input_tul_withname(n.step1.c_str()) != 1)
    return refuse(HostExitImport, "the results %s.l.tulout (or .q.tulout) could not be imported",
                  n.step1.c_str());
  return HostExitOk;
}

// ---- Crack fronts

struct Front {
  OdcObject crk;
  int crack_tag;
  int number; ///< within the crack
  Edge *edge; ///< front edge at the tip
};

// The solid cracks (three-dimensional, surface, internal) in table order.
std::vector<std::pair<OdcObject, int>>
solid_cracks()
{
  std::vector<std::pair<OdcObject, int>> out;
  int num = 0;
  gas_GetNumCRKs(&num);
  for (int slot = 1; slot <= num; slot++) {
    const gasTag tag = gas_CrknumOfSlot(slot);
    OdcObject crk = 0;
    if (gas_GetCRK(tag, &crk) != gasTrue || !crk)
      continue;
    const auto type = static_cast<int>(crk_type_of(crk));
    if (type >= 1 && type <= 3)
      out.push_back({crk, int(tag)});
  }
  return out;
}

std::vector<Front>
fronts_of_model()
{
  red_setmodel(GEO_MODEL);
  std::vector<Front> out;
  for (auto [crk, tag] : solid_cracks()) {
    const auto n = crk_get_num_fronts(crk);
    for (int f = 0; f < n; f++) {
      auto *tip = crk_get_tip_vertex(crk, f);
      if (Edge *e = gbl_crk_tip_front_edge(tip))
        out.push_back({crk, tag, f, e});
    }
  }
  return out;
}

// What the summary prints of one front, copied before the growth changes the front.
struct FrontTable {
  int crack_tag, number;
  std::vector<GeoPoint> pts;
  std::vector<float> ki, kii, kiii, angle;
  std::vector<float> r;         ///< the distance behind the front at which the opening was read
  std::vector<GeoPoint> grown;  ///< the vertices of the front after growth
  std::vector<GeoPoint> fitted; ///< the fitted points of the new front
};

FrontTable
table_of(const Front &f)
{
  FrontTable t{f.crack_tag, f.number, {}, {}, {}, {}, {}, {}, {}, {}};
  const ThreeDCrkPart *p = ThreeDCrkData(f.crk);
  if (!p || f.number < 0 || f.number >= p->alloc_fronts)
    return t;
  const SifResp &r = p->sif_resp[f.number];
  for (int i = 0; r.pt_list && i <= r.n_sdv; i++) {
    t.pts.push_back(r.pt_list[i]);
    t.ki.push_back(r.ki ? r.ki[i] : 0);
    t.kii.push_back(r.kii ? r.kii[i] : 0);
    t.kiii.push_back(r.kiii ? r.kiii[i] : 0);
    t.angle.push_back(r.angle ? r.angle[i] : 0);
    t.r.push_back(r.cd_dist ? r.cd_dist[i] : 0);
  }
  return t;
}

// ---- SIFs

// K by displacement correlation holds where the opening is read front_size behind the front.
// Between two front nodes the first row's inner side is a chord, and on a coarse or sharply
// curved front it runs farther from the front: a front whose opening is read more than this
// share of front_size off it at some point gets one warning line.
constexpr double kOpeningDistanceShare = 0.1;

void
warn_far_openings(const HostJob *job, const Front &f)
{
  if (!(job->front_size > 0))
    return;
  const FrontTable t = table_of(f);
  double worst = 0;
  size_t at = 0;
  for (size_t i = 0; i < t.r.size(); i++) {
    // A point without an opening (r = 0) is the failed point the table marks already.
    const double off = t.r[i] > 0 ? std::fabs(t.r[i] - job->front_size) : 0;
    if (off > worst) {
      worst = off;
      at = i;
    }
  }
  if (worst > kOpeningDistanceShare * job->front_size)
    std::fprintf(stderr,
                 "fr_run: warning: crack %d front %d: the opening is read %g behind the front at "
                 "point %zu, more than a tenth off front_size %g: K is less accurate there\n",
                 f.crack_tag, f.number, double(t.r[at]), at, double(job->front_size));
}

// K along a front changes smoothly from point to point; a factor that stands off its neighbours
// by a good share of K itself comes from a solution that is not sound beside the front (a
// solve broken locally by elements the solver does not take well gave K_I up to a hundred
// times the closed form at a few neighbouring points, in a table that looked like any other).
// Such points are named in one warning line.
constexpr double kScatterShare = 0.3;
constexpr size_t kScatterLeastPoints = 5;
constexpr size_t kScatterNamed = 12;

// The median of a list, which is reordered.
double
median_of(std::vector<double> &v)
{
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(mid), v.end());
  const double hi = v[mid];
  if (v.size() % 2 != 0)
    return hi;
  return (hi + *std::max_element(v.begin(), v.begin() + std::ptrdiff_t(mid))) / 2;
}

void
warn_scattered_factors(const Front &f)
{
  const FrontTable t = table_of(f);
  const std::vector<int> at = host_scattered_points(t.ki, t.kii, t.kiii, t.r);
  if (at.empty())
    return;
  std::string points;
  for (size_t i = 0; i < at.size(); i++) {
    if (i == kScatterNamed) {
      points += ", ...";
      break;
    }
    points += (i > 0 ? ", " : "") + std::to_string(at[i]);
  }
  std::fprintf(stderr,
               "fr_run: warning: crack %d front %d: K at point%s %s stands far off its neighbours "
               "along the front: the solution beside the front is not sound there and K is "
               "wrong\n",
               f.crack_tag, f.number, at.size() > 1 ? "s" : "", points.c_str());
}

int
stage_sifs(const HostJob *job, const Names &n, const std::vector<Front> &fronts)
{
  DgbCrkOpt opt = job->sif;
  for (const Front &f : fronts) {
    if (!crk_get_sifs_auto(f.crk, f.edge, &opt)) {
      // The front's result file says what is missing.
      crk_file_info(f.crk, f.edge, 1, n.info.c_str(), f.number);
      return refuse(HostExitSifs, "no stress intensity factors for crack %d front %d", f.crack_tag,
                    f.number);
    }
    if (job->save_info && !crk_file_info(f.crk, f.edge, 1, n.info.c_str(), f.number))
      return refuse(HostExitSifs, "the result file of crack %d front %d could not be written",
                    f.crack_tag, f.number);
    warn_far_openings(job, f);
    warn_scattered_factors(f);
  }
  return HostExitOk;
}

// ---- Growth

bool
print_summary(const HostJob *job, const HostRunReport &r, const std::vector<FrontTable> &tables);
bool print_verdicts(const HostJob *job, const std::vector<FrontTable> &tables);

// A growth step that fails still prints what was computed, every front's table, before its
// line.
int grow_fail(const HostJob *job,
              const HostRunReport &report,
              const std::vector<Front> &fronts,
              std::vector<FrontTable> *tables,
              const char *fmt,
              ...) __attribute__((format(printf, 5, 6)));

int
grow_fail(const HostJob *job,
          const HostRunReport &report,
          const std::vector<Front> &fronts,
          std::vector<FrontTable> *tables,
          const char *fmt,
          ...)
{
  if (tables->size() != fronts.size()) {
    tables->clear();
    for (const Front &f : fronts)
      tables->push_back(table_of(f));
  }
  // The growth's failure is the run's status; a summary that could not be written is lost with it.
  if (print_summary(job, report, *tables))
    (void)print_verdicts(job, *tables);
  va_list ap;
  va_start(ap, fmt);
  const int s = vrefuse(HostExitGrowth, fmt, ap);
  va_end(ap);
  return s;
}

// The raw extensions of every front by the job's law other than the power law, as the
// propagation's own law computes them (GetCrkExtension), scaled over all fronts: the K-effective
// law puts max_da at the largest effective K of all fronts, the K1c law gives extensions of its
// own size. The smallest extension min_ext (negative: none) is applied last.
bool
law_extensions(const HostJob *job,
               const std::vector<Front> &fronts,
               std::vector<std::vector<float>> *ext)
{
  DgbCrkExtK1c k1c = job->k1c;
  DgbCrkExtKEff keff = job->keff;
  keff.max_da = 1;
  const HostCrkDialogPresets presets{nullptr, nullptr, &k1c, &keff, nullptr};
  host_crk_dialog_presets(&presets);
  std::vector<double> top;
  for (const Front &f : fronts) {
    ThreeDCrkPart *p = ThreeDCrkData(f.crk);
    if (!p || f.number < 0 || f.number >= p->alloc_fronts)
      return false;
    SifResp &r = p->sif_resp[f.number];
    const int n = r.n_sdv + 1;
    std::vector<float> e(size_t(n), 0.0f);
    if (!r.ki || !r.kii || !r.kiii ||
        GetCrkExtension(job->ext_law, f.crk, n, r.pt_list, r.edge_list, r.ki, r.kii, r.kiii,
                        r.loc_triad, e.data()) != 1)
      return false;
    double m = 0;
    for (int i = 0; i < n; i++)
      m = std::max(m,
                   std::pow(double(r.ki[i]) * r.ki[i] + double(job->keff.F2) * r.kii[i] * r.kii[i] +
                                double(job->keff.F3) * r.kiii[i] * r.kiii[i],
                            0.5 * job->keff.pow_b));
    top.push_back(m);
    ext->push_back(e);
  }
  host_crk_dialog_presets(nullptr);
  const double gtop = top.empty() ? 0 : *std::max_element(top.begin(), top.end());
  const float min_ext = job->ext_law == 1 ? job->k1c.min_ext : job->keff.min_ext;
  for (size_t k = 0; k < ext->size(); k++)
    for (float &x : (*ext)[k]) {
      if (job->ext_law == 2)
        x = gtop > 0 ? float(job->keff.max_da * x * top[k] / gtop) : 0.0f;
      if (min_ext >= 0 && x < min_ext)
        x = min_ext;
    }
  return true;
}

// ---- The fronts after growth

// A crack's first front edge after growth and the ends of one of its fronts.
struct GrownEnds {
  Edge *edge = nullptr;
  Vertex *begin = nullptr, *end = nullptr;
};

bool
grown_ends(const Front &f, GrownEnds *out)
{
  return crk_get_front_edge(f.crk, &out->edge) && out->edge &&
         crk_get_tip_vertices(f.crk, f.number, &out->begin, &out->end);
}

// Whether a grown front's end is joined to one of the tips before growth.
bool
continues_old_tip(Vertex *v, const std::vector<Vertex *> &old_tips)
{
  Edge *joint = nullptr;
  for (Vertex *old : old_tips)
    if (old && v && EdgesBtwnTips(old, v, &joint))
      return true;
  return false;
}

// The front takes as its tip the end that continues an old tip; a front joined to no old tip
// keeps its tip.
bool
take_continuing_tip(const Front &f, const GrownEnds &ends, const std::vector<Vertex *> &old_tips)
{
  Vertex *tip = continues_old_tip(ends.begin, old_tips) ? ends.begin
                : continues_old_tip(ends.end, old_tips) ? ends.end
                                                        : nullptr;
  return !tip || crk_set_tip_vertex(f.crk, f.number, ends.edge, tip);
}

// The vertices of the grown front, in its order.
bool
grown_vertices(const Front &f, std::vector<GeoPoint> *out)
{
  lstHandle vl = nullptr;
  if (!crk_get_front_vlst(f.crk, f.number, &vl) || !vl)
    return false;
  for (lstPos p = lstFIRST(vl); p && p != lstEND(vl); p = lstNEXT(vl, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(vl, p, &d);
    if (!d)
      return false;
    out->push_back(vertex_xyz(*reinterpret_cast<Vertex **>(d)));
  }
  return true;
}

// One step of the job's law for every front (the power law scaled to the largest raw extension
// over all fronts), then the fit and the topological growth of each front and its lists
// rebuilt.
int
stage_growth(const HostJob *job,
             const HostRunReport &report,
             std::vector<Front> &fronts,
             std::vector<FrontTable> *tables)
{
  if (fronts.empty())
    return HostExitOk;
  red_setmodel(GEO_MODEL);
  DgbCrkExtPOW ext = job->ext;
  int dir_model = job->dir_model;
  double gmax = 0, gmin = 1e30;
  for (const Front &f : fronts) {
    double fmax = 0, fmin = 1e30;
    if (!crk_get_ext_dir_auto(f.crk, f.edge, &dir_model, &ext))
      return grow_fail(job, report, fronts, tables, "no growth directions for crack %d front %d",
                       f.crack_tag, f.number);
    if (!crk_get_max_min_extension(f.crk, f.edge, &fmax, &fmin))
      return grow_fail(job, report, fronts, tables, "no extensions for crack %d front %d",
                       f.crack_tag, f.number);
    gmax = std::max(gmax, fmax);
    gmin = std::min(gmin, fmin);
  }
  if (job->ext_law != 0) {
    std::vector<std::vector<float>> law;
    if (!law_extensions(job, fronts, &law))
      return grow_fail(job, report, fronts, tables,
                       "the extensions of the %s law could not be computed",
                       job->ext_law == 1 ? "K1c" : "K-effective");
    gmax = 0;
    gmin = 1e30;
    for (const std::vector<float> &e : law)
      for (float x : e) {
        gmax = std::max(gmax, double(x));
        gmin = std::min(gmin, double(x));
      }
    utl_echo_printf("maximum extension for all cracks is %lg\n", gmax);
    utl_echo_printf("minimum extension for all cracks is %lg\n", gmin);
    if (!(gmax > 0))
      return grow_fail(job, report, fronts, tables, "No crack growth; analysis stopped");
    for (size_t i = 0; i < fronts.size(); i++)
      if (!crk_set_ext_frt_pts(fronts[i].crk, fronts[i].edge, law[i].data()))
        return grow_fail(job, report, fronts, tables, "no new front points for crack %d front %d",
                         fronts[i].crack_tag, fronts[i].number);
  } else {
    utl_echo_printf("maximum extension for all cracks is %lg\n", gmax);
    utl_echo_printf("minimum extension for all cracks is %lg\n", gmin);
    if (!(gmax > 0) || !(gmin > 0))
      return grow_fail(job, report, fronts, tables, "No crack growth; analysis stopped");
    for (const Front &f : fronts)
      if (!crk_set_ext_frt_pts_auto(f.crk, f.edge, &ext, &gmax))
        return grow_fail(job, report, fronts, tables, "no new front points for crack %d front %d",
                         f.crack_tag, f.number);
  }
  for (const Front &f : fronts)
    tables->push_back(table_of(f));
  DgbAutoProp prop{};
  prop.poly_type = 0;
  prop.poly_order = 0;
  prop.edge_division = job->edge_division;
  // The tips before growth: the rebuilt fronts are found again through them.
  std::vector<Vertex *> old_tips;
  for (const Front &f : fronts)
    old_tips.push_back(crk_get_tip_vertex(f.crk, f.number));
  for (size_t i = 0; i < fronts.size(); i++) {
    Front &f = fronts[i];
    red_setmodel(GEO_MODEL);
    // The growth of an earlier front of the same crack may have replaced this front's edge.
    if (Edge *e = crk_get_tip_edge(f.crk, f.number))
      f.edge = e;
    const int n = crk_get_num_subdv_pts(f.crk, f.edge);
    if (n <= 0)
      return grow_fail(job, report, fronts, tables, "crack %d front %d has no front points",
                       f.crack_tag, f.number);
    std::vector<GeoPoint> pts(size_t(n) + 1);
    if (!crk_get_new_frt_pts(f.crk, f.edge, pts.data()))
      return grow_fail(job, report, fronts, tables, "no new front points for crack %d front %d",
                       f.crack_tag, f.number);
    if (!crk_show_new_front_auto(f.crk, f.edge, pts.data(), &prop))
      return grow_fail(job, report, fronts, tables,
                       "the new front of crack %d front %d could not be fitted", f.crack_tag,
                       f.number);
    // The fitted points, which an open front's new edge follows between its two ends.
    const ThreeDCrkPart *part = ThreeDCrkData(f.crk);
    if (part && f.number >= 0 && f.number < part->num_fronts && f.number < part->alloc_fronts &&
        part->sif_resp) {
      const SifResp &r = part->sif_resp[f.number];
      for (int k = 0; r.fit_avail && r.fit_pts && k <= r.n_sdv; k++)
        (*tables)[i].fitted.push_back({r.fit_pts[k].pt.x, r.fit_pts[k].pt.y, r.fit_pts[k].pt.z});
    }
    if (!crk_grow_crack(f.crk, f.edge, job->edge_division))
      return grow_fail(job, report, fronts, tables, "crack %d front %d could not be grown",
                       f.crack_tag, f.number);
    if (!crk_fill_front_lists(f.crk))
      return grow_fail(job, report, fronts, tables, "the fronts of crack %d could not be rebuilt",
                       f.crack_tag);
  }
  // Every front takes as its tip the end of the grown front that continues an old tip.
  for (size_t i = 0; i < fronts.size(); i++) {
    const Front &f = fronts[i];
    red_setmodel(GEO_MODEL);
    if ((i == 0 || fronts[i - 1].crk != f.crk) && !crk_fill_front_lists(f.crk))
      return grow_fail(job, report, fronts, tables, "the fronts of crack %d could not be rebuilt",
                       f.crack_tag);
    GrownEnds ends;
    if (!grown_ends(f, &ends))
      return grow_fail(job, report, fronts, tables, "crack %d has no front after growth",
                       f.crack_tag);
    if (!take_continuing_tip(f, ends, old_tips))
      return grow_fail(job, report, fronts, tables, "the tip of crack %d front %d could not be set",
                       f.crack_tag, f.number);
    if (!grown_vertices(f, &(*tables)[i].grown))
      return grow_fail(job, report, fronts, tables,
                       "the grown front of crack %d front %d could not be read", f.crack_tag,
                       f.number);
  }
  red_setmodel(GEO_MODEL);
  return HostExitOk;
}

// ---- Save

int
stage_save(const HostJob *job, const Names &n)
{
  if (!job->overwrite && exists(n.saved))
    return refuse(HostExitSave, "%s exists; the job does not allow replacing it (overwrite yes)",
                  n.saved.c_str());
  if (gbl_write_fys(n.saved.c_str(), "", 0) != 1)
    return refuse(HostExitSave, "the model could not be saved as %s", n.saved.c_str());
  return HostExitOk;
}

void put(bool *ok, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// One write of the summary; *ok turns false when it fails.
void
put(bool *ok, const char *fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  if (std::vprintf(fmt, ap) < 0)
    *ok = false;
  va_end(ap);
}

// The summary is the run's answer: a write that fails, at once or at the final flush, fails
// the run.
bool
print_summary(const HostJob *job, const HostRunReport &r, const std::vector<FrontTable> &tables)
{
  bool ok = !std::ferror(stdout);
  put(&ok,
      "fr_run: %s: %d nodes, %d elements, %d equations, %d crack fronts, material E %g nu %g\n",
      job->name.c_str(), r.nodes, r.elements, 3 * r.nodes, r.fronts, double(r.young),
      double(r.poisson));
  for (const FrontTable &t : tables) {
    put(&ok, "crack %d front %d: %zu points\n", t.crack_tag, t.number, t.pts.size());
    put(&ok, "%5s %13s %13s %13s %13s %13s %13s %9s %11s%s\n", "point", "x", "y", "z", "K_I",
        "K_II", "K_III", "kink", "r", job->has_exact ? "     K_I exact" : "");
    for (size_t i = 0; i < t.pts.size(); i++) {
      put(&ok, "%5zu %13.6g %13.6g %13.6g %13.6g %13.6g %13.6g %9.4f %11.5g", i, t.pts[i].x,
          t.pts[i].y, t.pts[i].z, t.ki[i], t.kii[i], t.kiii[i], t.angle[i], t.r[i]);
      if (job->has_exact)
        put(&ok, " %13.6g", job->ki_exact);
      put(&ok, "\n");
    }
    put(&ok, "crack %d front %d after growth: %zu vertices\n", t.crack_tag, t.number,
        t.grown.size());
    for (size_t i = 0; i < t.grown.size(); i++)
      put(&ok, "%5zu %13.6g %13.6g %13.6g\n", i, t.grown[i].x, t.grown[i].y, t.grown[i].z);
    put(&ok, "crack %d front %d fitted: %zu points\n", t.crack_tag, t.number, t.fitted.size());
    for (size_t i = 0; i < t.fitted.size(); i++)
      put(&ok, "%5zu %13.6g %13.6g %13.6g\n", i, t.fitted[i].x, t.fitted[i].y, t.fitted[i].z);
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) && ok;
}

// ---- Start-up cleanup

// The temporaries a killed run of this job may have left beside its outputs: "<deck>.tmp<id>"
// of the deck, "<result>.tmpXXXXXX" of the solver's results (both under the step's name), and
// "<model>.XXXXXX" of the saved model, its backup and the fronts' result files. Only regular
// files older than this run are taken, so that nothing another program is writing now goes.
bool
mkstemp_tail(const std::string &s, size_t at)
{
  if (s.size() != at + 6)
    return false;
  for (size_t i = at; i < s.size(); i++)
    if (!std::isalnum(static_cast<unsigned char>(s[i])))
      return false;
  return true;
}

bool
stale_temporary(const Names &n, const std::string &name)
{
  const std::string step = n.step1.substr(n.step1.rfind('/') + 1);
  const std::string saved = n.saved.substr(n.saved.rfind('/') + 1);
  const std::string info = n.info.substr(n.info.rfind('/') + 1);
  const size_t tmp = name.rfind(".tmp");
  if (name.compare(0, step.size(), step) == 0 && tmp != std::string::npos && tmp > step.size()) {
    const std::string tail = name.substr(tmp + 4);
    const bool pid =
        !tail.empty() && tail.size() <= 10 &&
        std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; });
    if ((pid && name.compare(0, tmp, step + ".tul") == 0) || mkstemp_tail(name, tmp + 4))
      return true;
  }
  // Six lower-case letters are a word, an extension of a real file, not a random name.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || !mkstemp_tail(name, dot + 1) ||
      std::all_of(name.begin() + long(dot) + 1, name.end(),
                  [](char c) { return c >= 'a' && c <= 'z'; }))
    return false;
  const std::string base = name.substr(0, dot);
  return base == saved || base == saved + ".bck" || base.compare(0, info.size(), info) == 0;
}

void
remove_stale_temporaries(const HostJob *job, const Names &n, time_t run_start)
{
  DIR *d = opendir(job->dir.c_str());
  if (!d)
    return;
  std::vector<std::string> removed;
  while (const dirent *e = readdir(d)) {
    const std::string name = e->d_name;
    if (!stale_temporary(n, name))
      continue;
    struct stat st {};
    if (fstatat(dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        !(st.st_mtime < run_start))
      continue;
    if (unlinkat(dirfd(d), name.c_str(), 0) == 0)
      removed.push_back(name);
  }
  closedir(d);
  if (removed.empty())
    return;
  std::sort(removed.begin(), removed.end());
  std::string list;
  for (const std::string &r : removed)
    list += (list.empty() ? "" : " ") + r;
  std::printf("fr_run: removed stale temporary files of an earlier run: %s\n", list.c_str());
}

// With the job's closed-form K_I, one line per front: the worst and the mean error of K_I over
// its points; a closed front, whose last point is its first again, counts that point once.
bool
print_verdicts(const HostJob *job, const std::vector<FrontTable> &tables)
{
  if (!job->has_exact || !(std::fabs(job->ki_exact) > 0))
    return true;
  bool ok = true;
  for (const FrontTable &t : tables) {
    size_t n = t.pts.size();
    if (n > 1) {
      const GeoPoint &a = t.pts.front(), &b = t.pts.back();
      const double d = std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) +
                                 double(a.z - b.z) * (a.z - b.z));
      if (d < 1e-5 * (std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z) + 1))
        n--;
    }
    double worst = 0, sum = 0;
    size_t at = 0;
    for (size_t i = 0; i < n; i++) {
      const double e = (t.ki[i] - job->ki_exact) / job->ki_exact;
      sum += std::fabs(e);
      if (std::fabs(e) > std::fabs(worst)) {
        worst = e;
        at = i;
      }
    }
    put(&ok,
        "crack %d front %d: K_I against %g over %zu points: worst error %+.2f%% at point "
        "%zu, mean error %.2f%%\n",
        t.crack_tag, t.number, job->ki_exact, n, 100 * worst, at, n ? 100 * sum / double(n) : 0.0);
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) && ok;
}

// The program state of a fresh run: the first run of a process starts it, later runs reset it.
void
start_program_state()
{
  static bool started = false;
  batch_run = 1;
  host_batch_install();
  if (!started) {
    gbl_vldrinit();
    started = true;
  } else {
    gbl_vldrreset();
  }
  gblResetMeshParams();
  host_batch_install();
  ugn_triad_install();
}

// ---- The propagation loop of "steps N"

// The files the loop writes for a job of n steps: per step its model, deck, results and K
// table, then the final model.
std::vector<std::string>
step_files(const HostJob *job)
{
  std::vector<std::string> out;
  for (int k = 1; k <= job->steps + 1; k++) {
    const std::string stem = host_job_path(job, job->name + "_STEP_" + std::to_string(k));
    out.push_back(stem + ".fys");
    if (k <= job->steps)
      for (const char *ext : {".tul", ".sifs.txt", ".l.tulout", ".q.tulout"})
        out.push_back(stem + ext);
  }
  return out;
}

bool sifs_table_failed = false;

// The step's K table beside its model: per front and point the coordinates, K_I, K_II, K_III
// and the kink angle, written whole or not at all.
void
write_sifs_table(int step, const char *step_name)
{
  const std::string path = std::string(step_name) + ".sifs.txt";
  const std::string tmp = path + ".tmp" + std::to_string(getpid());
  FILE *fp = std::fopen(tmp.c_str(), "w");
  if (!fp) {
    sifs_table_failed = true;
    return;
  }
  bool ok = std::fprintf(fp, "# step %d\n", step) > 0;
  for (const Front &f : fronts_of_model()) {
    const FrontTable t = table_of(f);
    ok = ok && std::fprintf(fp, "crack %d front %d: %zu points\n", t.crack_tag, t.number,
                            t.pts.size()) > 0;
    ok = ok && std::fprintf(fp, "%5s %13s %13s %13s %13s %13s %13s %9s\n", "point", "x", "y", "z",
                            "K_I", "K_II", "K_III", "kink") > 0;
    for (size_t i = 0; i < t.pts.size(); i++)
      ok = ok &&
           std::fprintf(fp, "%5zu %13.6g %13.6g %13.6g %13.6g %13.6g %13.6g %9.4f\n", i, t.pts[i].x,
                        t.pts[i].y, t.pts[i].z, t.ki[i], t.kii[i], t.kiii[i], t.angle[i]) > 0;
  }
  ok = std::fflush(fp) == 0 && !std::ferror(fp) && ok;
  ok = std::fclose(fp) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    sifs_table_failed = true;
  }
  red_setmodel(GEO_MODEL);
}

struct StageOfLoop {
  const char *name;
  int status;
};

StageOfLoop
loop_stage(GblAutoStage s)
{
  switch (s) {
  case GblAutoStageName:
    return {"names", HostExitJob};
  case GblAutoStageSave:
    return {"save", HostExitSave};
  case GblAutoStageDeck:
    return {"deck", HostExitDeck};
  case GblAutoStageSolverStart:
    return {"solver start", HostExitSolverStart};
  case GblAutoStageSolverStatus:
    return {"solver status", HostExitSolverStatus};
  case GblAutoStageImport:
    return {"import", HostExitImport};
  case GblAutoStageRemesh:
    return {"mesh", HostExitMesh};
  default:
    return {"growth", HostExitGrowth};
  }
}

// The job's sizes, conditions and growth settings are in the model; the loop runs its steps
// from step 1 and leaves the model of step N + 1.
int
run_steps(const HostJob *job)
{
  if (job->ext_law != 0)
    return refuse(HostExitJob, "\"steps\" grows by the power law only (extension power)");
  if (!(job->ext.max_da > 0))
    return refuse(HostExitJob, "\"steps\" needs max_da > 0");
  gbl_auto_reset();
  std::vector<float> ext{job->ext.max_da};
  std::vector<int> elems{0};
  DgbAutoProp p{};
  p.num_steps = job->steps + 1;
  p.cur_step = 1;
  p.tot_steps = p.num_steps;
  p.sif_opt = job->sif.pt_opt;
  p.num_geom_pts = job->sif.n_sdv;
  p.dir_model = job->dir_model;
  p.power = job->ext.pow_b;
  p.n_max_values = 1;
  p.max_ext_values = ext.data();
  p.poly_order = 0;
  p.save_info = job->save_info;
  p.transition = 1.0f;
  p.n_elem_values = 1;
  p.num_elems = elems.data();
  p.min_extension = job->ext.min_ext;
  p.vol_mesh = 1;
  p.edge_division = job->edge_division;
  p.surf_trans = 1.3f;
  p.surf_bdry = 0.8f;
  p.vol_mesh_trans = 0.45f;
  p.end_sifs_option = job->sif.end_sifs_option;
  if (gbl_auto_SetCrkGrowth(&p) != 1)
    return refuse(HostExitGrowth, "the growth settings could not be set");
  GblAutoState *s = gbl_auto_state();
  s->auto_TUL = DgbRunTUL{s->tul_name, 1, 0, job->quad, 0, 0, 1};
  s->TUL_selected = 1;
  // The job's front size, or none, is the band along the fronts.
  s->bands_as_given = 1;
  s->step_hook = write_sifs_table;
  sifs_table_failed = false;
  const std::string model = host_job_path(job, job->name);
  // The longest name the loop makes is the final model's.
  const std::string last = model + "_STEP_" + std::to_string(job->steps + 1);
  if (int(last.size()) > kGblAutoStepNameMax)
    return refuse(HostExitJob,
                  "the job's path %s is too long for the step files (%s has more than %d "
                  "characters)",
                  model.c_str(), last.c_str(), kGblAutoStepNameMax);
  gbl_set_cur_file_name(model.c_str());
  // The first row along every grown front keeps the job's front size: the remeshing lays a band
  // of that width, one element across, along each front (its front-region flag is kept).
  if (job->front_size > 0)
    for (auto [crk, tag] : solid_cracks()) {
      int flag = 0;
      float radius = 0;
      OdcSendMsg(crk, "getFrontRegion", OdcPtrToArg(&flag), OdcPtrToArg(&radius), 0, 0, 0, 0);
      radius = job->front_size;
      OdcSendMsg(crk, "setFrontRegion", static_cast<OdcArg>(flag), OdcPtrToArg(&radius), 0, 0, 0,
                 0);
    }
  if (!host_on_path("tul_gauss"))
    return refuse(HostExitSolverStart, "tul_gauss not found on the search path (PATH)");
  // Quadratic triangles keep the band along every grown front in quarter-point quadrilaterals,
  // as the first meshing keeps the first rows.
  msh_set_whole_front_cells(job->elem_kind == 3 && job->quad);
  const int r = gbl_auto_RunTUL();
  msh_set_whole_front_cells(0);
  s->step_hook = nullptr;
  if (r == 0) {
    const StageOfLoop st = loop_stage(s->failed_stage);
    std::string why;
    // A run stopped from outside ends here, as a single solve does.
    if (s->failed_stage == GblAutoStageSolverStatus && gbl_tul_interrupted())
      why = "stopped by signal " + std::to_string(gbl_tul_interrupted()) +
            "; tul_gauss was stopped with it";
    else if (s->failed_stage == GblAutoStageSolverStatus)
      why = "tul_gauss ended with status " + std::to_string(s->solver_status);
    else if (s->failed_stage == GblAutoStageSolverStart)
      why = "tul_gauss could not be started";
    else if (s->failed_stage == GblAutoStageImport)
      why = "the results could not be imported";
    else if (s->failed_stage == GblAutoStageRemesh)
      why = "the model could not be remeshed after growth";
    else if (s->failed_stage == GblAutoStageSave)
      why = "the step's model could not be written and read back";
    else if (s->failed_stage == GblAutoStageDeck)
      why = "the deck could not be written";
    else if (s->failed_stage == GblAutoStageName)
      why = "the step files' names would be too long";
    else
      why = "the cracks could not be grown";
    return refuse(st.status, "step %d: %s: %s; the files of the steps before it are kept",
                  s->cur_step, st.name, why.c_str());
  }
  if (sifs_table_failed)
    return refuse(HostExitSifs, "a K table of the steps could not be written");
  std::printf("fr_run: %s: %d propagation steps; the model after the last is %s_STEP_%d.fys\n",
              job->name.c_str(), s->cur_step - 1, model.c_str(), s->cur_step);
  return std::fflush(stdout) == 0 ? HostExitOk : HostExitSummary;
}

} // namespace

const char *
host_stage_name(int stage)
{
  return stage >= 0 && stage < HostStageCount ? kStageNames[stage] : "";
}

std::vector<int>
host_scattered_points(const std::vector<float> &ki,
                      const std::vector<float> &kii,
                      const std::vector<float> &kiii,
                      const std::vector<float> &r)
{
  std::vector<int> out;
  const size_t n = std::min({ki.size(), kii.size(), kiii.size(), r.size()});
  std::vector<size_t> read;
  for (size_t i = 0; i < n; i++)
    if (r[i] > 0)
      read.push_back(i);
  if (read.size() < kScatterLeastPoints)
    return out;
  std::vector<double> size;
  for (size_t i : read)
    size.push_back(
        std::sqrt(double(ki[i]) * ki[i] + double(kii[i]) * kii[i] + double(kiii[i]) * kiii[i]));
  const double typical = median_of(size);
  if (!(typical > 0))
    return out;
  const std::vector<float> *modes[3] = {&ki, &kii, &kiii};
  const auto m = std::ptrdiff_t(read.size());
  for (std::ptrdiff_t j = 0; j < m; j++) {
    bool off = false;
    for (const std::vector<float> *k : modes) {
      const double v = (*k)[read[size_t(j)]];
      // Off the line through the two neighbours on each side that has two: a sound point
      // beside a run of wild ones agrees with its other side.
      bool off_all = true;
      const std::ptrdiff_t dirs[2] = {-1, 1};
      for (const std::ptrdiff_t dir : dirs) {
        const std::ptrdiff_t a = j + dir, b = j + 2 * dir;
        if (b < 0 || b >= m)
          continue;
        const double line = 2.0 * (*k)[read[size_t(a)]] - (*k)[read[size_t(b)]];
        if (!(std::fabs(v - line) > kScatterShare * typical))
          off_all = false;
      }
      off = off || !std::isfinite(v) || off_all;
    }
    if (off)
      out.push_back(int(read[size_t(j)]));
  }
  return out;
}

int
host_on_path(const char *program)
{
  if (!program || !*program)
    return 0;
  auto runnable = [](const std::string &p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
  };
  if (std::strchr(program, '/'))
    return runnable(program) ? 1 : 0;
  const char *path = std::getenv("PATH");
  // Without a search path the child's execvp looks where the C library's default path says.
  const std::string dirs = path ? path : "/bin:/usr/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos)
      end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    if (runnable(dir + "/" + program))
      return 1;
    start = end + 1;
  }
  return 0;
}

void
host_hold_first_rows(double front_size)
{
  hold_first_rows(front_size);
}

int
host_run_job(const HostJob *job, HostRunReport *report)
{
  HostRunReport local{};
  HostRunReport &r = report ? *report : local;
  r = HostRunReport{};
  r.solver_status = -1;
  const Names n = names_of(job);
  const time_t run_start = std::time(nullptr);
  // A model that may not be replaced stops the run before anything is written.
  if (job->steps > 0) {
    if (!job->overwrite)
      for (const std::string &f : step_files(job))
        if (exists(f))
          return refuse(HostExitSave,
                        "%s exists; the job does not allow replacing it (overwrite yes)",
                        f.c_str());
  } else if (!job->overwrite && exists(n.saved)) {
    return refuse(HostExitSave, "%s exists; the job does not allow replacing it (overwrite yes)",
                  n.saved.c_str());
  }
  remove_stale_temporaries(job, n, run_start);
  start_program_state();
  std::vector<Front> fronts;
  std::vector<FrontTable> tables;
  using Clock = std::chrono::steady_clock;
  auto timed = [&r](HostStage s, auto &&body) {
    const auto t0 = Clock::now();
    // Meshing and solving may take long: they say every ten seconds that they still run.
    std::optional<Progress> progress;
    if (s == HostStageMesh || s == HostStageSolve)
      progress.emplace(host_stage_name(s));
    const int status = body();
    progress.reset();
    r.seconds[s] += std::chrono::duration<double>(Clock::now() - t0).count();
    return status;
  };
  int status = HostExitOk;
  if ((status = timed(HostStageRead, [&] { return stage_read(job); })) != HostExitOk ||
      (status = timed(HostStageMesh, [&] { return stage_mesh(job); })) != HostExitOk ||
      (status = timed(HostStageConditions, [&] { return stage_conditions(job); })) != HostExitOk ||
      (status = timed(HostStageTables, [&] { return stage_tables(job, &r); })) != HostExitOk)
    return status;
  if (job->steps > 0)
    return run_steps(job);
  if ((status = timed(HostStageDeck, [&] { return stage_deck(job, n); })) != HostExitOk ||
      (status =
           [&] {
             // The log is open for the whole stage, its progress lines included.
             const SolverLog log(n.log);
             return timed(HostStageSolve, [&] { return stage_solve(job, n, &r); });
           }()) != HostExitOk ||
      (status = timed(HostStageImport, [&] { return stage_import(n); })) != HostExitOk)
    return status;
  fronts = fronts_of_model();
  r.fronts = int(fronts.size());
  if ((status = timed(HostStageSifs, [&] { return stage_sifs(job, n, fronts); })) != HostExitOk ||
      (status = timed(HostStageGrowth, [&] { return stage_growth(job, r, fronts, &tables); })) !=
          HostExitOk ||
      (status = timed(HostStageSave, [&] { return stage_save(job, n); })) != HostExitOk)
    return status;
  if (!print_summary(job, r, tables) || !print_verdicts(job, tables))
    return refuse(HostExitSummary, "the summary could not be written to standard output: %s",
                  std::strerror(errno));
  return HostExitOk;
}

int
host_run_file(const char *job_path, HostRunReport *report)
{
  HostJob job;
  std::string error;
  if (!host_job_read(job_path, &job, &error))
    return refuse(HostExitJob, "job file %s refused: %s", job_path ? job_path : "", error.c_str());
  return host_run_job(&job, report);
}
