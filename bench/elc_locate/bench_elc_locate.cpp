// Point location in large result meshes: a jittered grid of bricks and one of tetrahedra (six a
// cell), about 1e5 elements each, with the kd-tree of the element boxes. For points inside the
// meshed cube and points just outside it, reports queries per second of elc_find_element with
// the tree and with the scan pass, and of mrpQuery with retries (an outside point costs its
// last attempt's full scan). Usage: bench_elc_locate [queries] (default 2000).

#include "Elc/elc_sup.h"
#include "Elc/mrp.h"
#include "Elc/test/elc_mixed_mesh.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Utl/kdtree.h"
#include "Utl/utl_mm.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<GeoPoint>
points(int n, float size, bool outside, uint32_t seed)
{
  elc_test::Rng r{seed};
  std::vector<GeoPoint> out;
  auto u = [&r] { return static_cast<float>(r.uniform()); };
  for (int i = 0; i < n; i++) {
    GeoPoint p{size * u(), size * u(), size * u()};
    if (outside)
      p.z = size + 0.3f + u();
    out.push_back(p);
  }
  return out;
}

template <class F>
double
rate(const std::vector<GeoPoint> &pts, int *found, F query)
{
  *found = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (const GeoPoint &p : pts)
    *found += query(p);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return pts.size() / s;
}

void
run(const char *name, int fill, int n, int queries)
{
  elc_test::MixedMeshOptions opt;
  opt.n = n;
  opt.only_fill = fill;
  opt.only_linear = true;
  opt.shells = false;
  elcHandle *m = elc_test::mixed_mesh(opt);
  std::vector<KDTreeData> items;
  for (int i = 0; i < m->num_elems; i++) {
    const elcElemInfo &e = m->elem_info[i];
    items.push_back({e.elem_num, {e.min.x, e.min.y, e.min.z}, {e.max.x, e.max.y, e.max.z}});
  }
  auto t0 = std::chrono::steady_clock::now();
  kdtree_create(static_cast<int>(items.size()), items.data(), 4, &m->kdtree);
  m->kdtree_created = 1;
  const double build = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  printf("%s mesh: %d elements, %d nodes, tree built in %.3f s\n", name, m->num_elems, m->num_nodes,
         build);
  for (bool outside : {false, true}) {
    // The scan is slow: a tenth of the queries.
    const std::vector<GeoPoint> pts = points(queries, static_cast<float>(n), outside, 7);
    const std::vector<GeoPoint> few(pts.begin(), pts.begin() + queries / 10);
    int found;
    auto find = [&](int flag) {
      return [m, flag](const GeoPoint &p) {
        elcElemInfo fe;
        int idx;
        GeoPoint c;
        NatCoord nat;
        float tol = m->tol;
        return elc_find_element(p, m, &fe, &idx, &c, &nat, &tol, 0, flag);
      };
    };
    const double tree = rate(pts, &found, find(1));
    const int tree_found = found;
    const double scan = rate(few, &found, find(0));
    const int scan_found = found;
    const std::vector<GeoPoint> &qset = outside ? few : pts;
    const double query = rate(qset, &found, [m](const GeoPoint &p) {
      float tol = m->tol, fval[3];
      return mrpQuery(m, p, &tol, fval, 0, 1);
    });
    printf("  %s points: tree %.0f q/s (%d of %zu found), scan %.0f q/s (%d of %zu), "
           "mrpQuery %.0f q/s (%d of %zu)\n",
           outside ? "outside" : "inside", tree, tree_found, pts.size(), scan, scan_found,
           few.size(), query, found, qset.size());
  }
  mrpFreeRep(m);
}

} // namespace

int
main(int argc, char **argv)
{
  const int queries = argc > 1 ? std::atoi(argv[1]) : 2000;
  elc_Init();
  gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  run("hexahedral", elc_test::FillBrick, 46, queries);
  run("tetrahedral", elc_test::FillTets, 26, queries);
  return 0;
}
