#ifndef AIT_FIXTURE_H
#define AIT_FIXTURE_H

// Test support of the analysis interface: walks of the mesh level, shell laminas with layers,
// the cube meshed 2 by 2 and the test class that resets the program around every test.

#include "Ait/ait.h"

#include "Err/err_vldr.h"
#include "Gas/gas_gp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}
inline long
n(const char *r)
{
  return static_cast<long>(reinterpret_cast<intptr_t>(r));
}

template <class T>
inline std::vector<T *>
ring(T *first, T *(*next)(T *))
{
  std::vector<T *> out;
  for (T *x = first; x; x = next(x)) {
    out.push_back(x);
    if (next(x) == first)
      break;
  }
  return out;
}
inline Vertex *
vn(Vertex *v)
{
  return v->v_next;
}
inline Edge *
en(Edge *e)
{
  return e->e_next;
}
inline Face *
fn(Face *f)
{
  return f->f_next;
}

inline std::vector<Vertex *>
msh_vertices()
{
  Model *m = red_hier_model(MSH_MODEL);
  return ring<Vertex>(m->mv_ptr, vn);
}
inline std::vector<Edge *>
msh_edges()
{
  Model *m = red_hier_model(MSH_MODEL);
  return ring<Edge>(m->me_ptr, en);
}
inline std::vector<Face *>
msh_faces()
{
  Model *m = red_hier_model(MSH_MODEL);
  return ring<Face>(m->mf_ptr, fn);
}

inline int
vnum(Vertex *v)
{
  return static_cast<int>(n(sas_msh_vertex(GET_NODE_NUM, a(v->a_ptr), 0, 0, 0)));
}
inline int
enodenum(Edge *e)
{
  return static_cast<int>(n(sas_msh_edge(GET_NODE_NUM, a(e->a_ptr), 0, 0, 0)));
}

// The vertices of a mesh face's first loop in loop order, and the edges between them.
inline void
loop_of(Face *f, std::vector<Vertex *> *vs, std::vector<Edge *> *es)
{
  Edgeuse *eu0 = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr, *eu = eu0;
  do {
    vs->push_back(eu->euvu_ptr->vuv_ptr);
    es->push_back(eu->eue_ptr);
    eu = eu->fwd.lueu_cw;
  } while (eu != eu0);
}

// The mesh edge joining two vertices.
inline Edge *
edge_between(Vertex *p, Vertex *q)
{
  for (Edge *e : msh_edges()) {
    Vertex *a0 = e->eeu_ptr->euvu_ptr->vuv_ptr;
    Vertex *a1 = e->eeu_ptr->eueu_mate_ptr->euvu_ptr->vuv_ptr;
    if ((a0 == p && a1 == q) || (a0 == q && a1 == p))
      return e;
  }
  return nullptr;
}

inline std::vector<int>
conn(aitElem el)
{
  int cnt = 0, nodes[AIT_MAX_ELEM_NODES] = {};
  EXPECT_EQ(AitGetConnectivity(el, &cnt, nodes), 1) << "element " << el;
  return std::vector<int>(nodes, nodes + cnt);
}

// A shell face (a square lamina, built on all five levels) and its geometry face.
inline Face *
add_square(float x0, float y0, float side)
{
  RedBlockFace bf{PLAN_FACE,
                  {x0, y0, 0, x0 + side, y0, 0, x0 + side, y0 + side, 0, x0, y0 + side, 0},
                  {},
                  0,
                  0};
  Face *f = nullptr;
  EXPECT_EQ(red_block_add(bf, &f), 1);
  return f;
}

// A group property of the layers (offset, connection to the layer below) given to a face.
inline int
give_layers(Face *geo, const std::vector<std::pair<float, int>> &layers)
{
  int key = -1;
  gas_NewGPs("stack", static_cast<int>(layers.size()), &key);
  for (size_t i = 0; i < layers.size(); i++) {
    gasLP lp{};
    EXPECT_EQ(gas_GetGPs(key, static_cast<int>(i), &lp), gasTrue);
    lp.offset = layers[i].first;
    lp.conn_low_layer = layers[i].second;
    EXPECT_EQ(gas_SetGPs(key, static_cast<int>(i), &lp), gasTrue);
  }
  sas_geo_face(SET_GPNUM, a(geo->a_ptr), key, 0, 0);
  return key;
}

class Ait : public testing::Test {
protected:
  void SetUp() override
  {
    static bool registered = false;
    if (!registered) {
      err_vldr();
      registered = true;
    }
    gbl_vldrreset();
  }
  void TearDown() override
  {
    gbl_vldrreset();
  }

  static void rebuild(int order, aitMode mode = aitGET)
  {
    AitSetGblAnalParams(order, 0);
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
    ASSERT_EQ(AitInitialize(mode), 1);
  }
};

// The cube with each side split 2 by 2: every block face cut into four, corners in the face's
// own order.
inline std::vector<RedBlockFace>
split_cube()
{
  std::vector<RedBlockFace> out;
  for (const RedBlockFace &f : red_block_faces(RedBlock::Cube)) {
    auto at = [&f](float s, float t) {
      std::vector<float> p(3);
      for (int k = 0; k < 3; k++) {
        const float a0 = f.corners[k], a1 = f.corners[3 + k], a2 = f.corners[6 + k],
                    a3 = f.corners[9 + k];
        p[k] = (1 - s) * (1 - t) * a0 + s * (1 - t) * a1 + s * t * a2 + (1 - s) * t * a3;
      }
      return p;
    };
    for (float s0 : {0.0f, 0.5f})
      for (float t0 : {0.0f, 0.5f}) {
        RedBlockFace q{PLAN_FACE, {}, {}, 0, 0};
        for (auto [s, t] : {std::pair{s0, t0}, std::pair{s0 + 0.5f, t0},
                            std::pair{s0 + 0.5f, t0 + 0.5f}, std::pair{s0, t0 + 0.5f}}) {
          const std::vector<float> p = at(s, t);
          q.corners.insert(q.corners.end(), p.begin(), p.end());
        }
        out.push_back(q);
      }
  }
  return out;
}

/// Two mesh faces made crack mates: the first the main side, the second the other side, with
/// their vertices and edges mated in loop order (both faces need as many corners). With
/// geo_sides the geometry faces above them carry the same sides.
struct AitMatedSquares {
  Face *geo_a = nullptr, *geo_b = nullptr;
  Face *fa = nullptr, *fb = nullptr;
  std::vector<Vertex *> va, vb;
  std::vector<Edge *> ea, eb;
};
inline void
ait_mate_faces(AitMatedSquares &sq, bool geo_sides)
{
  Face *fa = sq.fa, *fb = sq.fb;
  std::vector<Vertex *> &va = sq.va, &vb = sq.vb;
  std::vector<Edge *> &ea = sq.ea, &eb = sq.eb;
  loop_of(fa, &va, &ea);
  loop_of(fb, &vb, &eb);
  sas_SetDCface(fa, fSurf);
  sas_SetDCface(fb, fSurf);
  sas_SetDSface(fa, sMain);
  sas_SetDSface(fb, sOther);
  const size_t n = std::min(va.size(), vb.size());
  for (size_t i = 0; i < n; i++) {
    sas_SetDCvt(va[i], vSurf);
    sas_SetDCvt(vb[i], vSurf);
    sas_SetDSvt(va[i], sMain);
    sas_SetDSvt(vb[i], sOther);
    sas_SetDCedge(ea[i], eSurf);
    sas_SetDCedge(eb[i], eSurf);
    sas_SetDSedge(ea[i], sMain);
    sas_SetDSedge(eb[i], sOther);
  }
  sas_SetMateFace(fa, fb);
  sas_SetMateFace(fb, fa);
  for (size_t i = 0; i < n; i++) {
    sas_SetMateVt(va[i], vb[i]);
    sas_SetMateVt(vb[i], va[i]);
    sas_SetMateEdge(ea[i], eb[i]);
    sas_SetMateEdge(eb[i], ea[i]);
  }
  if (geo_sides && sq.geo_a && sq.geo_b) {
    sas_SetDCface(sq.geo_a, fSurf);
    sas_SetDCface(sq.geo_b, fSurf);
    sas_SetDSface(sq.geo_a, sMain);
    sas_SetDSface(sq.geo_b, sOther);
  }
}
/// The mesh face below a geometry face (the first in the ring), or null.
inline Face *
ait_msh_face_of(Face *geo)
{
  for (Face *f : msh_faces()) {
    sasTopEntity p{};
    p.type = MODEL;
    sas_GetMshFaceParentEntity(f, GEO, &p);
    if (p.type == FACE && p.top.f == geo)
      return f;
  }
  return nullptr;
}
/// Two unit laminas, at x 0..1 and 3..4, made crack mates (the first mesh face of the ring the
/// main side).
inline AitMatedSquares
ait_mated_squares(bool geo_sides)
{
  AitMatedSquares sq;
  Face *g0 = add_square(0, 0, 1), *g1 = add_square(3, 0, 1);
  const std::vector<Face *> fs = msh_faces();
  EXPECT_EQ(fs.size(), 2u);
  if (fs.size() != 2)
    return sq;
  // The first mesh face is made the main side, so that its smaller numbers must be exchanged.
  sq.fa = fs[0];
  sq.fb = fs[1];
  sq.geo_a = ait_msh_face_of(g0) == sq.fa ? g0 : g1;
  sq.geo_b = sq.geo_a == g0 ? g1 : g0;
  ait_mate_faces(sq, geo_sides);
  return sq;
}

/// A fresh directory under /tmp made the working directory by enter and left (and removed,
/// when the files put there are gone) by leave.
struct AitScratchDir {
  std::string dir;
  char home[4096] = {};

  void enter(const char *stem)
  {
    std::string tmpl = std::string("/tmp/") + stem + "_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    ASSERT_NE(getcwd(home, sizeof home), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void leave()
  {
    EXPECT_EQ(chdir(home), 0);
    rmdir(dir.c_str());
  }
};

#endif
