// Builds the radial-edge database of the boundary shell of a brick mesh of a 2 x 1 x 0.5 box
// (2k x k x 1 bricks through the connectivity-file translation) at facet counts near the
// arguments (10^3 10^4 10^5 by default) and times the building and the feature extraction,
// with the time per facet against the smallest shell.

#include "Gobj/RadialEdge.h"
#include "Main/zar_models.h"
#include "Main/zar_xdr.h"
#include "Odcp/odc_object.h"
#include "Trn/zr_trn.h"
#include "Utl/utl_mm.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

ODC_DECLARE_CLASS(ZarObject);

namespace {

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

void
write_mesh(FILE *f, int nx, int ny, int nz, double a, double b, double c)
{
  // Node numbers start at 1 and run fastest along x, then y, then z. With nx = 4 and ny = 2 a
  // layer holds 15 nodes, and id(1, 1, 1) = 1 + 1 + 5 * (1 + 3) = 22.
  auto id = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
  std::fprintf(f, "%d %d\n", nx * ny * nz, (nx + 1) * (ny + 1) * (nz + 1));
  int e = 0;
  // Each brick lists its four corners at level k, then the four above them in the same turning
  // order.
  for (int k = 0; k < nz; k++)
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++)
        std::fprintf(f, "%d 8 %d %d %d %d %d %d %d %d\n", ++e, id(i, j, k), id(i, j + 1, k),
                     id(i + 1, j + 1, k), id(i + 1, j, k), id(i, j, k + 1), id(i, j + 1, k + 1),
                     id(i + 1, j + 1, k + 1), id(i + 1, j, k + 1));
  // The bounds are inclusive because each direction has one more node than bricks. The loop order
  // matches id, so the numbers come out ascending.
  for (int k = 0; k <= nz; k++)
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i <= nx; i++)
        std::fprintf(f, "%d %.9g %.9g %.9g\n", id(i, j, k), a * i / nx, b * j / ny, c * k / nz);
}

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int
main(int argc, char **argv)
{
  std::vector<double> targets = {1e3, 1e4, 1e5};
  if (argc > 1) {
    targets.clear();
    for (int i = 1; i < argc; i++)
      targets.push_back(std::atof(argv[i]));
  }
  const std::string base = "/tmp/bench_zr_red_" + std::to_string(getpid());
  std::printf("%10s %10s %10s %12s %8s %8s %8s %10s\n", "target", "facets", "build s", "extract s",
              "keys", "chains", "patches", "per facet");
  double first = 0;
  // k is the rounded positive root of 4 k^2 + 6 k = target, but at least 2. A target of 1000 gives
  // 15.08, so k = 15 and 990 facets; tiny targets end at 28 facets.
  for (double target : targets) {
    // 4 k^2 + 6 k facets for 2k x k x 1 bricks.
    const int k =
        std::max(2, static_cast<int>(std::lround((-6 + std::sqrt(36 + 16 * target)) / 8)));
    FILE *conn = std::fopen((base + ".conn").c_str(), "w+");
    FILE *xdr = std::fopen((base + ".zar").c_str(), "w+");
    if (!conn || !xdr) {
      std::fprintf(stderr, "cannot write the mesh files under /tmp\n");
      return 1;
    }
    write_mesh(conn, 2 * k, k, 1, 2.0, 1.0, 0.5);
    // The same w+ stream is written and then read, and C requires a reposition between the two.
    std::rewind(conn);
    // Flushes the table rows printed so far, which would otherwise go to /dev/null with the
    // redirected output. The duplicate descriptor is what dup2 restores later.
    std::fflush(stdout);
    const int saved = dup(1);
    FILE *quiet = std::freopen("/dev/null", "w", stdout);
    int ok = quiet && Trn_ConnToShell(conn, xdr);
    const OdcObject model = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
    msg(model, "setVersionNumber", zar_version);
    std::rewind(xdr);
    // As the program loads a model file: no duplicate searches while the items come in.
    model_from_file = 1;
    ok = ok && zar_xdr_input(model, xdr);
    // Cleared before the timed part, so the flag covers just the loading of the facets.
    model_from_file = 0;
    int facets = 0;
    msg(model, "numberOfSurfaces", P(&facets));
    // The build time takes in creating the database, filling the octree, adding the surfaces and
    // the closed-region test.
    const auto t0 = std::chrono::steady_clock::now();
    const OdcObject red = OdcSendFactoryMsg(RadialEdgeClass, "new", 0, 0, 0, 0, 0);
    msg(model, "octTreeBndBox");
    msg(model, "insertInOctTree");
    ok = ok && static_cast<int>(msg(model, "addSurfaceToRED", red)) == 1 &&
         msg(red, "closedRegion") == 1;
    const double build = seconds_since(t0);
    const OdcObject scratch = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
    msg(scratch, "setVersionNumber", zar_version);
    int count = 1;
    // Allocated on the heap because the extraction gets the address of the pointer and can replace
    // the block; utl_free later takes whatever it then points to.
    auto *array = static_cast<OdcObject *>(utl_calloc(1, sizeof(OdcObject)));
    const auto t1 = std::chrono::steady_clock::now();
    msg(red, "extractFeatures", model, P(&count), P(&array), scratch);
    const double extract = seconds_since(t1);
    int patches = 0;
    msg(scratch, "numberOfSurfaces", P(&patches));
    // r refers to data inside red, so the counts are copied out before red is freed.
    const RadialEdgePart &r = static_cast<RadialEdgeRec *>(OdcObjectInstance(red))->red;
    const int keys = r.num_end_key, chains = r.num_all;
    // Empties output still buffered into /dev/null before the real standard output returns, or it
    // would land in the table.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    utl_free(array);
    msg(red, "free");
    msg(scratch, "free");
    msg(model, "free");
    std::fclose(conn);
    std::fclose(xdr);
    unlink((base + ".conn").c_str());
    unlink((base + ".zar").c_str());
    if (!ok) {
      std::fprintf(stderr, "the shell of %d facets gave no closed database\n", facets);
      return 1;
    }
    const double per = (build + extract) / facets;
    // The first size run becomes the reference and prints 1.00x, so the ratio is against the
    // smallest shell when the targets ascend.
    if (first == 0)
      first = per;
    std::printf("%10.0f %10d %10.3f %12.3f %8d %8d %8d %9.2fx\n", target, facets, build, extract,
                keys, chains, patches, per / first);
  }
  unlink("tmp_conn.mod");
  return 0;
}
