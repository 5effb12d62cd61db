/*
 * Supplies what tests of the geometry reader and the deck writer need: it composes geometry files
 * as text, passes them to gbl_readgeom through a temporary file, finds faces and edges of the
 * resulting model by their coordinates, hangs boundary conditions on them and returns the written
 * deck as a string. The fixture resets the program state around each test and collects error
 * reports in one list shared by the process. A model has to be read before the finders and the
 * give functions have anything to work on.
 */
#include "Gbl/test/gbl_tul_fixture.h"

#include "Err/err_pckg.h"
#include "Err/err_vldr.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> g_reports;

void
record_report(const char *report)
{
  // A null report is kept as an empty string, so the length of the list still counts the calls.
  g_reports.emplace_back(report ? report : "");
}

} // namespace

const std::vector<std::string> &
gbl_tul_reports(void)
{
  return g_reports;
}

std::string
gbl_tul_path(const std::string &name)
{
  // The process id keeps test programs running side by side apart; within one process the same
  // name gives the same file.
  return testing::TempDir() + "gbl_tul_" + std::to_string(getpid()) + "_" + name;
}

void
gbl_tul_write(const std::string &path, const std::string &text)
{
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string
gbl_tul_read(const std::string &path)
{
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string
gbl_tul_planar(const std::string &name, int kind, const std::vector<float> &corners, int retain)
{
  std::ostringstream s;
  s << name << " " << kind;
  // A negative retain leaves the third field out of the header line altogether.
  if (retain >= 0)
    s << " " << retain;
  s << "\n" << corners.size() / 3 << "\n";
  for (size_t i = 0; i + 2 < corners.size(); i += 3)
    s << corners[i] << " " << corners[i + 1] << " " << corners[i + 2] << "\n";
  return s.str();
}

// Writes a box whose front, at y = 0, is split along z = 0, and a half disc of radius 1 in that
// plane as the surface. Both front faces carry the points (-1, 0, 0) and (1, 0, 0), where the arc
// meets them. T stands for the thickness and is replaced in each corner line.
std::string
gbl_tul_surface_crack_file(double t, int sides)
{
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.9g", t);
  const std::string T = buf;
  const std::vector<std::pair<const char *, std::vector<std::string>>> faces = {
      {"bottom", {"5 0 -5", "5 T -5", "-5 T -5", "-5 0 -5"}},
      {"front_lo", {"-5 0 0", "-1 0 0", "1 0 0", "5 0 0", "5 0 -5", "-5 0 -5"}},
      {"front_hi", {"-5 0 5", "5 0 5", "5 0 0", "1 0 0", "-1 0 0", "-5 0 0"}},
      {"left", {"-5 T -5", "-5 T 5", "-5 0 5", "-5 0 0", "-5 0 -5"}},
      {"right", {"5 0 5", "5 T 5", "5 T -5", "5 0 -5", "5 0 0"}},
      {"back", {"5 T -5", "5 T 5", "-5 T 5", "-5 T -5"}},
      {"top", {"-5 T 5", "5 T 5", "5 0 5", "-5 0 5"}}};
  std::string text = "0.0001\n";
  for (const auto &[name, corners] : faces) {
    text += std::string(name) + " 1\n" + std::to_string(corners.size()) + "\n";
    for (std::string p : corners) {
      if (const size_t at = p.find('T'); at != std::string::npos)
        p.replace(at, 1, T);
      text += p + "\n";
    }
  }
  text += "surface 7\n" + std::to_string(sides + 1) + "\n";
  for (int i = 0; i <= sides; i++) {
    const double th = 3.14159265358979323846 * i / sides;
    // The two ends are written as whole numbers, since sin(pi) in floating point is not quite 0
    // and would move the last point off the front. With 4 sides, i = 1 gives 0.7071068 0.7071068
    // 0.
    if (i == 0 || i == sides)
      std::snprintf(buf, sizeof buf, "%d 0 0\n", i == 0 ? 1 : -1);
    else
      std::snprintf(buf, sizeof buf, "%.7g %.7g 0\n", std::cos(th), std::sin(th));
    text += buf;
  }
  return text + "END -1\n";
}

std::string
gbl_tul_block_file(RedBlock block)
{
  std::string text = "0.0001\n";
  int k = 0;
  for (const RedBlockFace &f : red_block_faces(block))
    text += gbl_tul_planar(std::string(1, 'f').append(std::to_string(k++)), 1, f.corners);
  return text + "END -1\n";
}

// Returns the reader's own result, or -1 if the temporary file cannot be opened. Standard output
// is captured here, and GoogleTest allows one capture at a time, so a caller must not have one
// running.
int
gbl_tul_read_geom(const std::string &text, std::string *out)
{
  const std::string path = gbl_tul_path("geom.dat");
  gbl_tul_write(path, text);
  FILE *fd = fopen(path.c_str(), "rb");
  if (!fd)
    return -1;
  testing::internal::CaptureStdout();
  const int ok = gbl_readgeom(fd);
  const std::string printed = testing::internal::GetCapturedStdout();
  fclose(fd);
  std::remove(path.c_str());
  if (out)
    *out = printed;
  return ok;
}

void
GblTul::SetUp()
{
  // The static flag makes err_vldr run once per process, however many tests use the fixture.
  static bool registered = false;
  if (!registered) {
    err_vldr();
    registered = true;
  }
  gbl_vldrreset();
  g_reports.clear();
  err_user_action_routine(record_report);
}

void
GblTul::restart()
{
  gbl_vldrreset();
  // Cleared after the reset, so reports raised by the reset itself are dropped too.
  g_reports.clear();
}

void
GblTul::restart_reports()
{
  g_reports.clear();
}

void
GblTul::TearDown()
{
  // The standard routine goes back first, so the closing reset no longer reports into the list.
  err_user_action_routine(err_rpt);
  gbl_vldrreset();
}

#include "Gbl/gbl_int.h"
#include "Gbl/gbl_runtul.h"
#include "Gbl/gbl_tulio.h"
#include "Gbl/tul_stubs.h"
#include "Sas/sas_defs.h"

#include <cmath>
#include <cstdlib>

namespace {

std::vector<GeoPoint>
corners_of(Face *f)
{
  std::vector<GeoPoint> out;
  Edgeuse *eu0 = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr, *eu = eu0;
  // Follows one loop of the face until it is back at its first edge use; the bound of 1000 ends
  // the walk if the ring never closes.
  for (int k = 0; eu && k < 1000; k++) {
    out.push_back(gbl_vertex_xyz(eu->euvu_ptr->vuv_ptr));
    eu = eu->fwd.lueu_cw;
    if (eu == eu0)
      break;
  }
  return out;
}

float
coord(const GeoPoint &p, int axis)
{
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

} // namespace

std::vector<Face *>
gbl_tul_faces_on(int axis, float value)
{
  std::vector<Face *> out;
  for (Face *f : red_hier_faces(GEO_MODEL)) {
    bool all = true;
    for (const GeoPoint &p : corners_of(f))
      all = all && std::fabs(coord(p, axis) - value) < 1e-6f;
    if (all)
      out.push_back(f);
  }
  return out;
}

Edge *
gbl_tul_edge_between(const std::vector<float> &p, const std::vector<float> &q)
{
  auto at = [](Vertex *v, const std::vector<float> &c) {
    const GeoPoint g = gbl_vertex_xyz(v);
    return std::fabs(g.x - c[0]) < 1e-6f && std::fabs(g.y - c[1]) < 1e-6f &&
           std::fabs(g.z - c[2]) < 1e-6f;
  };
  // The edge use and its mate give the two ends, and either order of p and q matches. The result
  // is null if no edge joins them.
  for (Edge *e : red_hier_edges(GEO_MODEL)) {
    Vertex *a = e->eeu_ptr->euvu_ptr->vuv_ptr, *b = e->eeu_ptr->eueu_mate_ptr->euvu_ptr->vuv_ptr;
    if ((at(a, p) && at(b, q)) || (at(a, q) && at(b, p)))
      return e;
  }
  return nullptr;
}

// Starts from zeroes, with both numbers at -1 and every force flag on; a caller changes what it
// needs and passes the record to gbl_tul_give_face.
gasFaceBCs
gbl_tul_free_face(void)
{
  gasFaceBCs r{};
  r.cs_num = -1;
  r.mrp_num = -1;
  for (gasBoolean &f : r.force)
    f = gasTrue;
  return r;
}

void
gbl_tul_give_face(Face *geo, gasFaceBCs r)
{
  int key = -1;
  gas_AddFaceBCs(&r, &key);
  // The record goes into the table first, and the face is then given its key. A failed ASSERT
  // leaves only this helper, so the calling test runs on.
  ASSERT_NE(sas_geo_face(ADD_BC, red_hier_arg(geo->a_ptr), key, 0, 0), nullptr);
}

void
gbl_tul_give_edge(Edge *geo, gasEdgeBCs r)
{
  int key = -1;
  gas_AddEdgeBCs(&r, &key);
  ASSERT_NE(sas_geo_edge(ADD_BC, red_hier_arg(geo->a_ptr), key, 0, 0), nullptr);
}

void
gbl_tul_give_model(gasModelBCs r)
{
  int key = -1;
  gas_AddModelBCs(&r, &key);
  ASSERT_NE(sas_geo_model(ADD_BC, red_hier_arg(red_hier_model(GEO_MODEL)->a_ptr), key, 0, 0),
            nullptr);
}

int
gbl_tul_write_deck(int quad_flag, std::string *deck)
{
  const std::string path = gbl_tul_path("deck.tul");
  FILE *fp = fopen(path.c_str(), "w");
  if (!fp)
    return -1;
  TUL_cd_set_file(fp);
  const int ok = gbl_writetul(quad_flag);
  // The writer lets go of the file before it is closed, and the close flushes the text that is
  // read back next.
  TUL_cd_set_file(nullptr);
  fclose(fp);
  *deck = gbl_tul_read(path);
  std::remove(path.c_str());
  return ok;
}

std::string
gbl_tul_split_cube_file(int n)
{
  std::string text = "0.0001\n";
  int k = 0;
  for (const RedBlockFace &f : red_block_faces(RedBlock::Cube)) {
    auto at = [&f](float s, float t) {
      std::vector<float> p(3);
      // Bilinear weights: (s, t) = (0, 0), (1, 0), (1, 1) and (0, 1) give corners 0 to 3 of the
      // face, so each cell keeps the face's direction of turning.
      for (int c = 0; c < 3; c++)
        p[c] = (1 - s) * (1 - t) * f.corners[c] + s * (1 - t) * f.corners[3 + c] +
               s * t * f.corners[6 + c] + (1 - s) * t * f.corners[9 + c];
      return p;
    };
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
        // Neighbouring cells get their common limit from the same division, so their corners agree
        // exactly: with n = 2, cell 0 ends and cell 1 starts at 0.5.
        const float s0 = float(i) / n, s1 = float(i + 1) / n, t0 = float(j) / n,
                    t1 = float(j + 1) / n;
        std::vector<float> c;
        for (auto [s, t] :
             {std::pair{s0, t0}, std::pair{s1, t0}, std::pair{s1, t1}, std::pair{s0, t1}}) {
          const std::vector<float> p = at(s, t);
          c.insert(c.end(), p.begin(), p.end());
        }
        text += gbl_tul_planar(std::string(1, 'q').append(std::to_string(k++)), 1, c);
      }
  }
  return text + "END -1\n";
}

int
gbl_tul_solver(const std::vector<std::string> &argv, std::string *out)
{
  // The solver directory is put in front of PATH once, so that its programs are found first; the
  // change lasts for the rest of the process.
  static bool path_set = false;
  if (!path_set) {
    const char *old = getenv("PATH");
    const std::string path = std::string(GBL_TUL_SOLVER_DIR) + ":" + (old ? old : "");
    setenv("PATH", path.c_str(), 1);
    path_set = true;
  }
  testing::internal::CaptureStdout();
  // Stays -1 if the run sets no status.
  int status = -1;
  gbl_tul_run_wait(argv, &status);
  const std::string text = testing::internal::GetCapturedStdout();
  if (out)
    *out = text;
  return status;
}
