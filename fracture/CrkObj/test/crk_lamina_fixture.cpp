/*
 * Builds a flat crack face from a shape description and prepares its front for tests. lamina_build
 * creates the geometry first, then attaches the crack object and codes the face, edges and
 * vertices; lamina_polygon supplies a ready shape whose boundary is all front. lamina_subdivide
 * takes the built result and drives the crack object through messages, each step relying on the
 * state left by those before it.
 */
#include "CrkObj/test/crk_lamina_fixture.h"

#include "CrkObj/test/crk_send.h"
#include "Red/test/red_query_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <gtest/gtest.h>

#include <cmath>

using crk_test::ptr;
using crk_test::send;

Lamina
lamina_build(const LaminaShape &s)
{
  Lamina l;
  l.fx = red_build_model(GEO_MODEL);
  std::vector<float> xyz;
  for (auto &p : s.pts)
    xyz.insert(xyz.end(), {p.first, p.second, 0.0f});
  auto none = [](const char *) {};
  red_build_vertices(l.fx, xyz, none);
  const int n = static_cast<int>(s.pts.size());
  std::vector<std::pair<int, int>> pairs;
  std::vector<int> loop;
  for (int i = 0; i < n; i++) {
    // A flipped string shorter than the polygon leaves the remaining edges unreversed; verts is
    // treated alike below, but edges needs one character per point.
    const bool r = i < static_cast<int>(s.flipped.size()) && s.flipped[i] == 'r';
    // The modulo closes the polygon: with four points, edge 3 joins points 3 and 0.
    pairs.push_back(r ? std::make_pair((i + 1) % n, i) : std::make_pair(i, (i + 1) % n));
    loop.push_back(i);
  }
  red_build_edges(l.fx, pairs, none);
  EXPECT_EQ(red_build_face(l.fx, loop, none), 1);
  l.f = l.fx.f.back();
  red_q_plane_face(l.f);
  l.v = l.fx.v;
  l.e = l.fx.e;
  l.crk = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  sas_SetCrkGeoFace(l.f, l.crk);
  sas_SetDCface(l.f, fSurf);
  sas_SetDSface(l.f, sMain);
  for (int i = 0; i < n; i++) {
    Edge *e = l.e[static_cast<size_t>(i)];
    sas_SetCrkGeoEdge(e, l.crk);
    sas_SetDCedge(e, s.edges[static_cast<size_t>(i)] == 'f' ? eFrntBdry : eOpenBdry);
    sas_SetDSedge(e, sMain);
  }
  for (int i = 0; i < n; i++) {
    // Vertex i lies between edges i - 1 and i, wrapping at 0: for "ffoo" the vertices become
    // mixed, front, mixed, open.
    const bool before = s.edges[static_cast<size_t>((i + n - 1) % n)] == 'f';
    const bool after = s.edges[static_cast<size_t>(i)] == 'f';
    const char c = i < static_cast<int>(s.verts.size()) ? s.verts[static_cast<size_t>(i)] : '.';
    DCvt cat = before && after ? vFrntBdry : before || after ? vMixedBdry : vOpenBdry;
    if (c == 'b')
      cat = vBranch;
    if (c == 't')
      cat = vMixedBdry;
    sas_SetDCvt(l.v[static_cast<size_t>(i)], cat);
    sas_SetDSvt(l.v[static_cast<size_t>(i)], sMain);
  }
  return l;
}

LaminaShape
lamina_polygon(int n, float r)
{
  LaminaShape s;
  for (int i = 0; i < n; i++) {
    // Points run counterclockwise from (r, 0).
    const double a = 2 * M_PI * i / n;
    s.pts.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
  }
  s.edges.assign(static_cast<size_t>(n), 'f');
  return s;
}

Subdivision
lamina_subdivide(Lamina &l, int n_sdv)
{
  Subdivision s;
  EXPECT_EQ(send(l.crk, "fillFrontLists"), 1);
  EXPECT_EQ(send(l.crk, "getNumFronts"), 1);
  EXPECT_EQ(send(l.crk, "setTipVertex", 0, ptr(l.e[0]), ptr(l.v[0])), 1);
  ThreeDCrkData(l.crk)->crk_options->n_sdv = n_sdv;
  // One slot more than there are edges, preset to -1 so that unwritten slots stay recognisable.
  s.end_pos.assign(l.e.size() + 1, -1);
  // The tolerance is set beforehand: there is no mesh to measure it from.
  ThreeDCrkData(l.crk)->tolerance = 0.01f;
  EXPECT_EQ(send(l.crk, "fillCrackFrontPoints", 0, ptr(&s.n_pts), ptr(s.end_pos.data()), 0), 1);
  return s;
}
