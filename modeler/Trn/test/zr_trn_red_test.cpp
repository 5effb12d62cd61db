// Feature extraction on faceted models: the boundary shells of brick meshes of a box, made by
// the connectivity-file translation, rebuilt as six patches with their edges and corners.
#include "Trn/zr_trn.h"

#include "Gobj/RadialEdge.h"
#include "Main/zar_models.h"
#include "Main/zar_xdr.h"
#include "Odcp/odc_object.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Writes a box as a mesh of bricks, turns it into a boundary shell with Trn_ConnToShell, reads
// that shell back as a model and checks that feature extraction recovers the box. Control runs
// from brick_shell through brick_mesh and shell_model to extract, and expect_on_box then checks
// the geometry of the patches; the deck test swaps in a mesh file and checks counts alone. The
// builders answer 0 on failure, so a test asserts the model before extracting. The tests own both
// models and use the patches before freeing either.
ODC_DECLARE_CLASS(ZarObject);
ODC_DECLARE_CLASS(SplPatch);
ODC_DECLARE_CLASS(PlnPatch);
ODC_DECLARE_CLASS(Point);

namespace {

// Pads short messages with zeros so that OdcSendMsg gets its six arguments. The last two are fixed
// at 0, so a message sent this way carries at most four, as extractFeatures does.
OdcReturnVal
msg(OdcObject o, const char *sel, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return OdcSendMsg(o, sel, a1, a2, a3, a4, 0, 0);
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

OdcObject
new_model()
{
  const OdcObject m = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  msg(m, "setVersionNumber", zar_version);
  return m;
}

// The connectivity file of nx x ny x nz bricks filling [0, a] x [0, b] x [0, c].
std::string
brick_mesh(int nx, int ny, int nz, double a, double b, double c)
{
  // Numbers start at 1 and run fastest in x, then y, then z: with nx = ny = 6, id(1, 1, 1) = 1 + 1
  // + 7 * (1 + 7 * 1) = 58.
  auto id = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
  std::string text =
      std::to_string(nx * ny * nz) + " " + std::to_string((nx + 1) * (ny + 1) * (nz + 1)) + "\n";
  int e = 0;
  for (int k = 0; k < nz; k++)
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++) {
        // Four nodes round the lower layer, starting along y, then the same four one layer up. A
        // mesh of a single brick gives 1 3 4 2 5 7 8 6.
        const int n[8] = {
            id(i, j, k),     id(i, j + 1, k),     id(i + 1, j + 1, k),     id(i + 1, j, k),
            id(i, j, k + 1), id(i, j + 1, k + 1), id(i + 1, j + 1, k + 1), id(i + 1, j, k + 1)};
        text += std::to_string(++e) + " 8";
        for (int v : n)
          text += " " + std::to_string(v);
        text += "\n";
      }
  char line[128];
  for (int k = 0; k <= nz; k++)
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i <= nx; i++) {
        // Multiplying first keeps the division in doubles: a = 3, nx = 6, i = 1 gives 0.5.
        // Seventeen digits bring a double back unchanged.
        std::snprintf(line, sizeof line, "%d %.17g %.17g %.17g\n", id(i, j, k), a * i / nx,
                      b * j / ny, c * k / nz);
        text += line;
      }
  return text;
}

// The boundary shell of a connectivity file as a model, made in a scratch directory.
OdcObject
shell_model(FILE *conn)
{
  const std::string dir = ::testing::TempDir();
  char here[4096];
  if (!getcwd(here, sizeof here) || chdir(dir.c_str()) != 0)
    return 0;
  FILE *xdr = std::tmpfile();
  // Text still buffered from before would otherwise end up in the capture.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  const int ok = Trn_ConnToShell(conn, xdr);
  testing::internal::GetCapturedStdout();
  std::remove("tmp_conn.mod");
  // The way back stands first in the condition, so the working directory is restored even when the
  // translation failed.
  if (chdir(here) != 0 || !ok) {
    std::fclose(xdr);
    return 0;
  }
  std::rewind(xdr);
  const OdcObject m = new_model();
  // Global flag for the read below, put back before the result is looked at, so the failure path
  // leaves it at 0 too.
  model_from_file = 1;
  const int read = zar_xdr_input(m, xdr);
  model_from_file = 0;
  std::fclose(xdr);
  if (!read) {
    msg(m, "free");
    return 0;
  }
  return m;
}

OdcObject
brick_shell(int n, double a, double b, double c)
{
  const std::string text = brick_mesh(n, n, n, a, b, c);
  FILE *conn = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), conn);
  std::rewind(conn);
  const OdcObject m = shell_model(conn);
  std::fclose(conn);
  return m;
}

std::vector<int>
counts(OdcObject m)
{
  int np = 0, nc = 0, ns = 0;
  msg(m, "numberOfPoints", P(&np));
  msg(m, "numberOfCurves", P(&nc));
  msg(m, "numberOfSurfaces", P(&ns));
  return {np, nc, ns};
}

struct Extracted {
  int end_keys = 0, chains = 0;
  std::vector<int> scratch;
  std::vector<OdcObject> patches;
  std::vector<int> source_before, source_after;
};

// Builds the database of the model, extracts its features into a scratch model and reports.
Extracted
extract(OdcObject m, OdcObject scratch)
{
  Extracted x;
  x.source_before = counts(m);
  const OdcObject red = OdcSendFactoryMsg(RadialEdgeClass, "new", 0, 0, 0, 0, 0);
  msg(m, "octTreeBndBox");
  msg(m, "insertInOctTree");
  // EXPECT rather than ASSERT: a fatal gtest assertion needs a function returning void, so after a
  // failure here the extraction still runs.
  EXPECT_EQ(static_cast<int>(msg(m, "addSurfaceToRED", red)), 1);
  EXPECT_EQ(msg(red, "closedRegion"), 1u);
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  int count = 1;
  // Array and count go in by address, starting as one zeroed slot, so the call can hand back
  // another array and length.
  auto *array = static_cast<OdcObject *>(utl_calloc(1, sizeof(OdcObject)));
  msg(red, "extractFeatures", m, P(&count), P(&array), scratch);
  testing::internal::GetCapturedStdout();
  // A reference into red, so the numbers are copied out before red is freed below.
  const RadialEdgePart &r = static_cast<RadialEdgeRec *>(OdcObjectInstance(red))->red;
  x.end_keys = r.num_end_key;
  x.chains = r.num_all;
  for (int k = 0; k < count; k++)
    if (msg(array[k], "isKindOf", P(SplPatchClass)) || msg(array[k], "isKindOf", P(PlnPatchClass)))
      x.patches.push_back(array[k]);
  x.scratch = counts(scratch);
  x.source_after = counts(m);
  utl_free(array);
  msg(red, "free");
  return x;
}

// The corners come through the single-precision curves of the sides (interpolating splines
// through the chain vertices): within a few units in the last place of the box's size (2.4e-7 at
// 3).
constexpr double kCornerTol = 1e-6;

// A patch lies on a face of the box: its corners at box corners, its points on one face plane.
void
expect_on_box(OdcObject patch, const double box[3])
{
  // The corners of the grid the patch interpolates.
  GeoCoord *grid = nullptr;
  int nu = 0, nv = 0;
  msg(patch, "interpPoints", P(&grid), P(&nu), P(&nv));
  ASSERT_NE(grid, nullptr);
  // nu and nv count intervals, so a row holds nu + 1 points: nu = 2, nv = 3 gives 12 points with
  // corners at 0, 2, 9 and 11.
  const GeoCoord corners[4] = {grid[0], grid[nu], grid[(nu + 1) * nv], grid[(nu + 1) * nv + nu]};
  utl_free(grid);
  for (int k = 0; k < 4; k++) {
    const float c[3] = {corners[k].x, corners[k].y, corners[k].z};
    for (int a = 0; a < 3; a++)
      EXPECT_TRUE(std::fabs(c[a]) <= kCornerTol || std::fabs(c[a] - box[a]) <= kCornerTol) << c[a];
  }
  int flat_axis = -1;
  for (int a = 0; a < 3; a++) {
    const float c0[3] = {corners[0].x, corners[0].y, corners[0].z};
    bool same = true;
    for (int k = 1; k < 4; k++) {
      const float ck[3] = {corners[k].x, corners[k].y, corners[k].z};
      same = same && std::fabs(ck[a] - c0[a]) <= kCornerTol;
    }
    if (same)
      flat_axis = a;
  }
  // When the four corners agree on no axis the value is still -1, which must not reach the
  // indexing below.
  ASSERT_GE(flat_axis, 0);
  const float c0[3] = {corners[0].x, corners[0].y, corners[0].z};
  for (float u : {0.1f, 0.37f, 0.5f, 0.9f})
    for (float v : {0.2f, 0.5f, 0.75f}) {
      GeoCoord p{};
      msg(patch, "evaluate", P(&u), P(&v), P(&p));
      const float pc[3] = {p.x, p.y, p.z};
      EXPECT_NEAR(pc[flat_axis], c0[flat_axis], 1e-5f) << u << " " << v;
      for (int a = 0; a < 3; a++) {
        EXPECT_GE(pc[a], -1e-5f);
        EXPECT_LE(pc[a], box[a] + 1e-5f);
      }
    }
}

TEST(TrnShellFeatures, ABrickMeshShellGivesBackTheSixFacesOfItsBox)
{
  const double box[3] = {3.0, 1.5, 0.75};
  const OdcObject m = brick_shell(6, box[0], box[1], box[2]);
  ASSERT_NE(m, 0u);
  // Faces between bricks drop out, leaving 6 x 6 quadrilaterals on each of the six sides.
  EXPECT_EQ(counts(m)[2], 6 * 36);
  const OdcObject scratch = new_model();
  const Extracted x = extract(m, scratch);
  EXPECT_EQ(x.end_keys, 8);
  EXPECT_EQ(x.chains, 12);
  ASSERT_EQ(x.patches.size(), 6u);
  EXPECT_EQ(x.scratch, (std::vector<int>{0, 12, 6}));
  EXPECT_EQ(x.source_after, x.source_before);
  for (OdcObject p : x.patches)
    expect_on_box(p, box);
  msg(scratch, "free");
  msg(m, "free");
}

TEST(TrnShellFeatures, TheCantileverDeckGivesTheSameCounts)
{
  const std::string deck = std::string(ZR_TRN_SHARED_DATA) + "/ansys-cdb/HexBeam.cdb";
  FILE *in = std::fopen(deck.c_str(), "r");
  if (!in)
    GTEST_SKIP() << "no deck at " << deck;
  const std::string dir = ::testing::TempDir();
  char here[4096];
  ASSERT_TRUE(getcwd(here, sizeof here));
  ASSERT_EQ(chdir(dir.c_str()), 0);
  FILE *conn = std::tmpfile();
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  const int ok = Trn_AnsysToConn(in, conn, deck.c_str());
  testing::internal::GetCapturedStdout();
  // Back to the old directory before the result is asserted, so a refused deck does not leave
  // later tests in the temporary one.
  ASSERT_EQ(chdir(here), 0);
  std::fclose(in);
  ASSERT_EQ(ok, 1);
  std::rewind(conn);
  const OdcObject m = shell_model(conn);
  std::fclose(conn);
  ASSERT_NE(m, 0u);
  const OdcObject scratch = new_model();
  const Extracted x = extract(m, scratch);
  EXPECT_EQ(x.end_keys, 8);
  EXPECT_EQ(x.chains, 12);
  EXPECT_EQ(x.patches.size(), 6u);
  EXPECT_EQ(x.source_after, x.source_before);
  msg(scratch, "free");
  msg(m, "free");
}

} // namespace
