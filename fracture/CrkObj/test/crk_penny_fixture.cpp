/*
 * Each build overload records the requested shape, has the matching builder fill a local model,
 * and copies its handles and counts into the fixture.
 */
#include "CrkObj/test/crk_penny_fixture.h"

#include "Gbl/gbl_vldrcurr.h"
#include "Red/test/red_query_fixture.h"

void
CrkPennyFixture::adopt(const CrkPennyModel &m)
{
  geo = m.geo;
  crk = m.crk;
  mesh_front_verts = m.mesh_front_verts;
  front_edges = m.front_edges;
  inner_edges = m.inner_edges;
}

void
CrkPennyFixture::build(const CrkPennyShape &s)
{
  shape = s;
  CrkPennyModel m;
  // A failed assertion returns from build() only, so adopt() is skipped while the calling test
  // runs on.
  ASSERT_TRUE(crk_penny_build(s, &m));
  adopt(m);
}

void
CrkPennyFixture::build(const CrkThroughShape &s)
{
  // A through crack has no polygon sides, hence 0.
  shape = CrkPennyShape{0, s.segments, s.side};
  CrkPennyModel m;
  ASSERT_TRUE(crk_through_build(s, &m));
  adopt(m);
}

void
CrkPennyFixture::build(const CrkGradedPennyShape &s)
{
  shape = CrkPennyShape{s.sides, s.segments, s.side};
  CrkPennyModel m;
  ASSERT_TRUE(crk_graded_penny_build(s, &m));
  adopt(m);
}

void
CrkPennyFixture::TearDown()
{
  gbl_vldrreset();
}

GeoPoint
CrkPennyFixture::at(Vertex *v)
{
  return red_q_xyz(v);
}
