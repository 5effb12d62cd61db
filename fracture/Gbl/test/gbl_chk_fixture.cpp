/*
 * Builds the solid models that the checks are tested on, and finds faces, edges and vertices in
 * them by position. The plain boxes and the L block go through add_face, which hands the kernel
 * one outside face at a time and validates the result; the split and cracked boxes start from
 * red_build_split_cube instead. SetUp redirects the program's messages into a list shared by the
 * whole file, and TearDown puts the old hook back. The lookups and count select a model level and
 * leave it selected, so whatever runs next works on that level.
 */
#include "Gbl/test/gbl_chk_fixture.h"

#include "Red/red_adj.h"
#include "Red/red_locate.h"
#include "Red/red_tear.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_query_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// Held at file scope because the hook is a free function and gets no fixture object to store into.
std::vector<std::string> g_said;
UikGblMessage g_saved_hook = nullptr;

// A null text is stored as an empty string, since building a std::string from a null pointer is
// undefined.
void
record(MsgCode, const char *text)
{
  g_said.emplace_back(text ? text : "");
}

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

float
d2(const GeoPoint &p, float x, float y, float z)
{
  return (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) + (p.z - z) * (p.z - z);
}

// Visits a list that is circular or ends in null; a null first visits nothing. The link is read
// after fn has run, so fn must leave the member and its link intact. The step limit ends the walk
// on a ring that never comes back to first.
template <class T, class Fn>
void
walk(T *first, T *(*next)(T *), Fn fn)
{
  T *x = first;
  for (int k = 0; x && k < 100000; k++) {
    fn(x);
    x = next(x);
    if (x == first)
      break;
  }
}

Face *
fnext(Face *f)
{
  return f->f_next;
}
Edge *
enext(Edge *e)
{
  return e->e_next;
}
Vertex *
vnext(Vertex *v)
{
  return v->v_next;
}
Region *
rnext(Region *r)
{
  return r->mr_next;
}

Model *
current()
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m;
}

// The box [x0, x1] x [y0, y1] x [z0, z1] as six faces, counter-clockwise from outside.
std::vector<GblQuad>
box_faces(float x0, float x1, float y0, float y1, float z0, float z1)
{
  return {{x0, y0, z0, x0, y1, z0, x1, y1, z0, x1, y0, z0},
          {x0, y0, z0, x1, y0, z0, x1, y0, z1, x0, y0, z1},
          {x0, y0, z0, x0, y0, z1, x0, y1, z1, x0, y1, z0},
          {x1, y0, z0, x1, y1, z0, x1, y1, z1, x1, y0, z1},
          {x0, y1, z0, x0, y1, z1, x1, y1, z1, x1, y1, z0},
          {x0, y0, z1, x1, y0, z1, x1, y1, z1, x0, y1, z1}};
}

} // namespace

void
GblModel::SetUp()
{
  RedEdit::SetUp();
  batch_run = 1;
  g_said.clear();
  g_saved_hook = uikglobal.gbl_message;
  uikglobal.gbl_message = record;
}

void
GblModel::TearDown()
{
  uikglobal.gbl_message = g_saved_hook;
  g_said.clear();
  batch_run = 0;
  RedEdit::TearDown();
}

int
GblModel::add_face(const GblQuad &ccw)
{
  RedBlockFace bf{PLAN_FACE, {}, {}, 0, 0};
  // Corners are taken from the back in whole triples, so A B C D becomes D C B A while x, y, z
  // keep their order inside each. With 12 floats i runs 12, 9, 6, 3 and stops at 0 without
  // wrapping below zero.
  for (size_t i = ccw.size(); i >= 3; i -= 3)
    bf.corners.insert(bf.corners.end(), ccw.begin() + static_cast<long>(i - 3),
                      ccw.begin() + static_cast<long>(i));
  Face *f = nullptr;
  const int ok = red_block_add(bf, &f);
  // A refused face is not recorded, so an index into faces counts accepted faces.
  if (ok)
    faces.push_back(f);
  // The model box, as the program stores it after reading a geometry file.
  float center[3], half = 0;
  red_chk_modelbndbox(center, &half);
  check("face");
  EXPECT_EQ(red_hier_report(), "");
  return ok;
}

void
GblModel::build_box()
{
  for (const GblQuad &q : box_faces(0, 1, 0, 1, 0, 1))
    ASSERT_EQ(add_face(q), 1);
}

void
GblModel::build_three_boxes()
{
  for (float x = 0; x < 5; x += 2)
    for (const GblQuad &q : box_faces(x, x + 1, 0, 1, 0, 1))
      ASSERT_EQ(add_face(q), 1);
}

void
GblModel::build_two_boxes()
{
  RedFixture fx = red_build_split_cube(GEO_MODEL, check);
  red_q_plane_all(fx);
  float center[3], half = 0;
  red_chk_modelbndbox(center, &half);
  faces = fx.f;
  regions = fx.regions;
  outside = fx.outside;
  check("geometry");
}

void
GblModel::build_l_block()
{
  // Seen along z: (0,0) (2,0) (2,1) (1,1) (1,2) (0,2).
  const float xs[6] = {0, 2, 2, 1, 1, 0}, ys[6] = {0, 0, 1, 1, 2, 2};
  GblQuad bottom, top;
  // The bottom is seen from below, so the outline is run backwards to be counter-clockwise from
  // outside.
  for (int i = 5; i >= 0; i--)
    bottom.insert(bottom.end(), {xs[i], ys[i], 0});
  ASSERT_EQ(add_face(bottom), 1);
  for (int i = 0; i < 6; i++) {
    // Wraps the last side back to the first corner: i = 5 joins (0, 2) to (0, 0).
    const int j = (i + 1) % 6;
    ASSERT_EQ(add_face({xs[i], ys[i], 0, xs[j], ys[j], 0, xs[j], ys[j], 1, xs[i], ys[i], 1}), 1);
  }
  for (int i = 0; i < 6; i++)
    top.insert(top.end(), {xs[i], ys[i], 1});
  ASSERT_EQ(add_face(top), 1);
}

void
GblModel::build_cracked_box()
{
  build_two_boxes();
  red_setmodel(GEO_MODEL);
  Face *f = faces[10];
  Face *nf = nullptr;
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  Region *nr = nullptr;
  ASSERT_EQ(red_tear_face(f, &nf, &nl, &ns, &nr), 1);
  check("tear");
  // The copy lies on the same surface, with the same parameters at the same points.
  sas_face(CPY_F_GEOTYPE, a(nf->a_ptr), a(f->a_ptr), 0, 0);
  // The surface has to be copied first, because the parameters are computed from each face's own
  // descriptor.
  set_uv_from_surface(f);
  set_uv_from_surface(nf);
  sas_SetDCface(f, fSurf);
  sas_SetDCface(nf, fSurf);
  sas_SetDSface(f, sMain);
  sas_SetDSface(nf, sOther);
  sas_SetMateFace(f, nf);
  sas_SetMateFace(nf, f);
  crack_main = f;
  crack_other = nf;
  check("crack codes");
}

void
GblModel::set_uv_from_surface(Face *f)
{
  auto *d = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(f->a_ptr), 0, 0, 0));
  red_q_set_uv(f, [d](const GeoPoint &p) {
    Map_pnt m{};
    m.c_tol = 1;
    m.x = p.x;
    m.y = p.y;
    m.z = p.z;
    d->geo_func->proxmty_func(d, &m);
    return GeoSurfPar{m.u, m.v};
  });
}

namespace {

// The member of a ring whose position lies nearest to (x, y, z).
template <class T, class Pos>
T *
nearest(T *first, T *(*next)(T *), Pos pos, float x, float y, float z)
{
  T *best = nullptr;
  float bd = 1e30f;
  walk(first, next, [&](T *t) {
    const float d = d2(pos(t), x, y, z);
    // The strict comparison keeps the first of several equally near members; an empty ring leaves
    // best null.
    if (d < bd) {
      bd = d;
      best = t;
    }
  });
  return best;
}

} // namespace

// The centroid is the average of the face's vertices, not of its area: the bottom of the L block
// averages to (1, 1, 0). A face comes back however far away the point is, so a wrong position
// gives a wrong face rather than null.
Face *
GblModel::geo_face_at(float x, float y, float z)
{
  red_setmodel(GEO_MODEL);
  auto centroid = [](Face *f) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> v(static_cast<size_t>(n));
    red_g_vflist(f, v.data(), n);
    GeoPoint c{0, 0, 0};
    for (Vertex *x : v) {
      const GeoPoint p = red_q_xyz(x);
      c.x += p.x / n;
      c.y += p.y / n;
      c.z += p.z / n;
    }
    return c;
  };
  return nearest(current()->mf_ptr, fnext, centroid, x, y, z);
}

Edge *
GblModel::geo_edge_at(float x, float y, float z)
{
  red_setmodel(GEO_MODEL);
  auto middle = [](Edge *e) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    const GeoPoint p = red_q_xyz(v1), q = red_q_xyz(v2);
    return GeoPoint{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
  };
  return nearest(current()->me_ptr, enext, middle, x, y, z);
}

Vertex *
GblModel::geo_vertex_at(float x, float y, float z)
{
  red_setmodel(GEO_MODEL);
  return nearest(current()->mv_ptr, vnext, red_q_xyz, x, y, z);
}

int
GblModel::count(Hchy_level level, Desc_type kind)
{
  // The cast relies on the model subtypes lying one above the hierarchy levels.
  red_setmodel(static_cast<M_sub_type>(level + 1));
  Model *m = current();
  int n = 0;
  switch (kind) {
  case FACE:
    walk(m->mf_ptr, fnext, [&](Face *) { n++; });
    break;
  case EDGE:
    walk(m->me_ptr, enext, [&](Edge *) { n++; });
    break;
  case VERTEX:
    walk(m->mv_ptr, vnext, [&](Vertex *) { n++; });
    break;
  case REGION:
    walk(m->mr_ptr, rnext, [&](Region *) { n++; });
    break;
  default:
    break;
  }
  return n;
}

std::string
GblModel::messages() const
{
  std::string out;
  for (const std::string &s : g_said)
    out += s + "\n";
  return out;
}

bool
GblModel::said(const std::string &text) const
{
  // The text has to lie within one message; a match across two messages is not found.
  for (const std::string &s : g_said)
    if (s.find(text) != std::string::npos)
      return true;
  return false;
}

void
GblModel::clear_messages()
{
  g_said.clear();
}
