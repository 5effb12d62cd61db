/*
 * Builds inputs for the growth tests: bare front points, or a flat strip whose subdivided front is
 * reached through pointers into the crack's own response record, so factors set later land there
 * directly.
 */
#include "CrkObj/test/crk_grow_fixture.h"

#include "Gbl/gbl_vldrcurr.h"

Points
points(int n)
{
  Points p;
  for (int i = 0; i < n; i++) {
    p.pts.push_back({0, static_cast<float>(i), 0});
    p.edges.push_back(nullptr);
    p.triads.push_back({{1, 0, 0}, {0, 0, 1}, {0, 1, 0}});
  }
  return p;
}

int
crk_send(OdcObject c, const char *sel, OdcArg a1, OdcArg a2, OdcArg a3, OdcArg a4, OdcArg a5)
{
  // The cast to int suits a status or a count; a wider object handle could be cut short.
  return static_cast<int>(OdcSendMsg(c, sel, a1, a2, a3, a4, a5, 0));
}

void
CrkGrowFixture::SetUp()
{
  gbl_vldrreset();
  crk_SetClasses();
}

void
CrkGrowFixture::TearDown()
{
  gbl_vldrreset();
}

Lamina
CrkGrowFixture::strip()
{
  // One letter per edge in corner order: f for (0, 0) to (4, 0), o for the others.
  return lamina_build({{{0, 0}, {4, 0}, {4, 1}, {0, 1}}, "fooo", "", ""});
}

FrontData
CrkGrowFixture::front_data(Lamina &l, int n_sdv)
{
  const Subdivision s = lamina_subdivide(l, n_sdv);
  FrontData f;
  f.r = &ThreeDCrkData(l.crk)->sif_resp[0];
  f.n = s.n_pts;
  f.pts = f.r->pt_list;
  f.edges = f.r->edge_list;
  f.triads = f.r->loc_triad;
  return f;
}

void
CrkGrowFixture::set_sifs(FrontData &f,
                         const std::vector<float> &ki,
                         const std::vector<float> &kii,
                         const std::vector<float> &kiii)
{
  for (int i = 0; i < f.n; i++) {
    const size_t k = static_cast<size_t>(i);
    // ki must not be empty, as its last value fills the remaining points: {2, 3} on four points
    // gives 2, 3, 3, 3.
    f.r->ki[i] = k < ki.size() ? ki[k] : ki.back();
    f.r->kii[i] = k < kii.size() ? kii[k] : 0.0f;
    f.r->kiii[i] = k < kiii.size() ? kiii[k] : 0.0f;
  }
  f.r->sif_avail = CrkTrue;
}
