/*
 * Builds a cube refined through all the model levels and writes a hierarchy out as text that can
 * be compared. The build goes downwards: subdomain and subregion edges split the bottom, the edges
 * are subdivided, and only then are mesh quads written on one quarter of the bottom and on the
 * whole top. Points are always placed on the GEO face, which supplies the parameters and
 * tolerances, even when the face being meshed belongs to a lower level. The level lookups switch
 * the current model and do not restore it.
 */
#include "Red/test/red_refined_fixture.h"

#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_genops_int.h"
#include "Red/red_locate.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

Fgeomdesc_attr *
desc_of(Face *f)
{
  return reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(f->a_ptr), 0, 0, 0));
}

Map_pnt
at(Face *f, const float *p)
{
  return red_face_point(f, p[0], p[1], p[2], 1e-3f);
}

// Collects a ring once round, starting at first; a null start gives an empty list. The limit of 1
// << 22 entries ends the walk on a ring that never comes back to its start.
template <class T, class N>
std::vector<T *>
ring(T *first, N next)
{
  std::vector<T *> out;
  for (T *x = first; x && out.size() < (1u << 22);) {
    out.push_back(x);
    x = next(x);
    if (x == first)
      break;
  }
  return out;
}

} // namespace

Map_pnt
red_face_point(Face *geo_face, float x, float y, float z, float tol)
{
  Map_pnt p{};
  p.face = geo_face;
  p.f_type = GEO;
  p.c_tol = tol;
  p.x = x;
  p.y = y;
  p.z = z;
  Fgeomdesc_attr *d = desc_of(geo_face);
  // The face's own geometry function completes the map point from x, y and z, so this works for
  // any face with a geometry descriptor, not just planes.
  d->geo_func->proxmty_func(d, &p);
  float ratio[2] = {1, 1};
  // Distances in u and v need not equal distances in space, so the tolerance is scaled per
  // direction: with a ratio of 2, a tol of 0.001 becomes 0.002.
  d->geo_func->maptol_func(d, ratio);
  p.mu_tol = ratio[0] * tol;
  p.mv_tol = ratio[1] * tol;
  p.vt = nullptr;
  return p;
}

// Stops at the first quad that fails and returns 0; the quads written before it stay in the model.
int
red_write_quads(Face *sdv_face, Face *geo_face, const float corners[4][3], int n)
{
  // Bilinear blend of the four corners. For the bottom quarter with n = 2, i = 1 and j = 0 give s
  // = 0.5 and t = 0, hence (0.25, 0.5, 0). Neighbouring quads compute a shared corner from the
  // same i and j, so its coordinates agree exactly.
  auto grid = [&](int i, int j, float *out) {
    const float s = static_cast<float>(i) / n, t = static_cast<float>(j) / n;
    for (int k = 0; k < 3; k++)
      out[k] = (1 - s) * (1 - t) * corners[0][k] + s * (1 - t) * corners[1][k] +
               s * t * corners[2][k] + (1 - s) * t * corners[3][k];
  };
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      float p[4][3];
      grid(i, j, p[0]);
      grid(i + 1, j, p[1]);
      grid(i + 1, j + 1, p[2]);
      grid(i, j + 1, p[3]);
      Map_pnt c[4] = {at(geo_face, p[0]), at(geo_face, p[1]), at(geo_face, p[2]),
                      at(geo_face, p[3])};
      // No vertex is passed in as known, so red_a_mf has only the map points to go by.
      Vertex *known[4] = {};
      if (red_a_mf(4, c, known, sdv_face) != 1)
        return 0;
    }
  return 1;
}

Face *
red_level_face_at(int lv, Face *geo_face, float x, float y, float z)
{
  // Hchy_level counts from 0 and M_sub_type from 1 for the same level, hence the + 1. The chosen
  // level stays current after the return.
  red_setmodel(static_cast<M_sub_type>(lv + 1));
  Map_pnt p = red_face_point(geo_face, x, y, z, 1e-3f);
  Face *f = nullptr;
  return red_chk_face(&p, &f) == 1 ? f : nullptr;
}

// Returns 0 as soon as a step fails, leaving out partly filled. The check callback may be null;
// otherwise it runs after each completed step with that step's name.
int
red_refined_build(RedRefined *out, void (*check)(const char *))
{
  auto step = [&](const char *what) {
    if (check)
      check(what);
  };
  if (!red_block_build(RedBlock::Cube, &out->faces, nullptr))
    return 0;
  step("cube");
  out->bottom = out->faces[0];
  out->top = out->faces[5];
  Face *b = out->bottom;

  // A subdomain edge across the bottom, x = 0.5, and a subregion edge across its half x < 0.5.
  Map_pnt d[2] = {red_face_point(b, 0.5f, 0, 0, 1e-3f), red_face_point(b, 0.5f, 1, 0, 1e-3f)};
  Edge *e = nullptr;
  Face *f = nullptr;
  if (red_a_de(d, &e, &f) != 1)
    return 0;
  step("subdomain edge");
  // The second end, (0.5, 0.5, 0), lies on the subdomain edge just made, so this step cannot come
  // before that one.
  Map_pnt s[2] = {red_face_point(b, 0, 0.5f, 0, 1e-3f), red_face_point(b, 0.5f, 0.5f, 0, 1e-3f)};
  if (red_a_se(s, &e, &f) != 1)
    return 0;
  step("subregion edge");

  float two = 1.0f;
  red_sdv_all(2, &two, 1);
  step("subdivided");
  // The top's edges in four segments for its 4 x 4 mesh.
  red_setmodel(SRG_MODEL);
  Face *top_srg = red_level_face_at(SRG, out->top, 0.5f, 0.5f, 1);
  if (!top_srg)
    return 0;
  int n_top = 0;
  red_g_nef(top_srg, &n_top);
  // The list is sized from the count asked for just before, and the same count is passed on as its
  // length.
  std::vector<Edge *> top_edges(static_cast<size_t>(n_top));
  red_g_eflist(top_srg, top_edges.data(), n_top);
  float one = 1.0f;
  for (Edge *x : top_edges)
    if (red_sdv_ve(x, 4, &one, 0) != 1)
      return 0;
  step("top in fours");

  // Looked up only now that the splits exist: (0.25, 0.75) lies in the quarter x < 0.5, y > 0.5,
  // the same one whose corners are listed in q.
  out->quarter = red_level_face_at(SDV, b, 0.25f, 0.75f, 0);
  out->top_sdv = red_level_face_at(SDV, out->top, 0.5f, 0.5f, 1);
  if (!out->quarter || !out->top_sdv)
    return 0;
  const float q[4][3] = {{0, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 1, 0}, {0, 1, 0}};
  if (!red_write_quads(out->quarter, b, q, 2))
    return 0;
  step("quarter meshed");
  // Both corner lists run clockwise seen from outside the cube, which is why this one goes up y
  // first and the bottom one along x. A side of 1 in four parts gives quads of 0.25, the same size
  // as 0.5 in two.
  const float t[4][3] = {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}};
  if (!red_write_quads(out->top_sdv, out->top, t, 4))
    return 0;
  step("top meshed");
  return 1;
}

namespace {

char
kind_letter(Desc_type k)
{
  switch (k) {
  case REGION:
    return 'R';
  case FACE:
    return 'F';
  case EDGE:
    return 'E';
  case VERTEX:
    return 'V';
  default:
    return '?';
  }
}

std::string
point_text(GeoPoint p)
{
  char buf[96];
  // Adding 0.0f turns a negative zero into a plain one, so that equal positions never print as
  // both -0 and 0.
  snprintf(buf, sizeof buf, "(%.4g %.4g %.4g)", p.x + 0.0f, p.y + 0.0f, p.z + 0.0f);
  return buf;
}

// What an entity is, without ids: a vertex by its position, an edge by its ends, a face by its
// corners, a region by its faces' count.
std::string
signature(Desc_type kind, char *ent)
{
  // A missing link prints as a dash, so it shows up in the text instead of stopping the walk.
  if (!ent)
    return "-";
  std::vector<std::string> parts;
  switch (kind) {
  case VERTEX:
    return point_text(go_xyz(reinterpret_cast<Vertex *>(ent)));
  case EDGE: {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(reinterpret_cast<Edge *>(ent), &v0, &v1);
    parts = {point_text(go_xyz(v0)), point_text(go_xyz(v1))};
    break;
  }
  case FACE: {
    Face *f = reinterpret_cast<Face *>(ent);
    Loopuse *lu0 = f->ffu_ptr ? f->ffu_ptr->fulu_ptr : nullptr;
    for (Loopuse *lu : ring(lu0, [](Loopuse *x) { return x->fulu_next; }))
      if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr)
        for (Edgeuse *eu : ring(lu->dwn.lueu_ptr, [](Edgeuse *x) { return x->fwd.lueu_cw; }))
          parts.push_back(point_text(go_xyz(eu->euvu_ptr->vuv_ptr)));
    break;
  }
  default: {
    Region *r = reinterpret_cast<Region *>(ent);
    return r->rs_ptr ? "region" : "region without shells";
  }
  }
  // Sorting removes the effect of where a loop starts and which way an edge runs.
  std::sort(parts.begin(), parts.end());
  std::string s;
  for (const std::string &p : parts)
    s += p;
  return s;
}

} // namespace

// The text holds no ids or addresses and its lines are sorted per level, so two hierarchies with
// the same content compare equal even if their entities were made in another order.
std::string
red_hier_shape(void)
{
  std::string out;
  for (int lv = GEO; lv <= MSH; lv++) {
    Model *m = red_hier_model(static_cast<M_sub_type>(lv + 1));
    if (!m)
      continue;
    const Hchy_level L = static_cast<Hchy_level>(lv);
    std::vector<std::string> lines;
    auto line = [&](Desc_type kind, char *ent, Attr_ptr at) {
      std::string s(1, kind_letter(kind));
      s.append(" ").append(signature(kind, ent));
      if (lv > GEO) {
        // The parent can be of another kind than the entity, for example a vertex lying inside a
        // face of the level above, so its kind is asked for first and printed too.
        const Desc_type pk = red_lvl_parent_kind(L, kind, ent);
        s.append(" up ").push_back(kind_letter(pk));
        s.append(" ").append(signature(pk, red_lvl_parent(L, kind, ent)));
      }
      if (lv < MSH)
        s.append(" down ").append(signature(kind, red_lvl_child(L, kind, ent)));
      // The code comes back in a pointer-typed result and is turned into a number below. An entity
      // without attributes prints code 0, and regions print none.
      char *cr = !at            ? nullptr
                 : kind == FACE ? sas_face(GET_FRAC_CODE, a(at), 0, 0, 0)
                 : kind == EDGE ? sas_edge(GET_FRAC_CODE, a(at), 0, 0, 0)
                                : sas_vertex(GET_FRAC_CODE, a(at), 0, 0, 0);
      char code[32];
      snprintf(code, sizeof code, " code %d", static_cast<int>(reinterpret_cast<intptr_t>(cr)));
      if (kind != REGION)
        s += code;
      lines.push_back(s);
    };
    for (Region *r : ring(m->mr_ptr, [](Region *x) { return x->mr_next; }))
      line(REGION, reinterpret_cast<char *>(r), nullptr);
    for (Face *f : ring(m->mf_ptr, [](Face *x) { return x->f_next; }))
      line(FACE, reinterpret_cast<char *>(f), f->a_ptr);
    for (Edge *e : ring(m->me_ptr, [](Edge *x) { return x->e_next; }))
      line(EDGE, reinterpret_cast<char *>(e), e->a_ptr);
    for (Vertex *v : ring(m->mv_ptr, [](Vertex *x) { return x->v_next; }))
      line(VERTEX, reinterpret_cast<char *>(v), v->a_ptr);
    std::sort(lines.begin(), lines.end());
    char head[64];
    snprintf(head, sizeof head, "level %d: %zu entities\n", lv, lines.size());
    out += head;
    for (const std::string &l : lines)
      out += l + "\n";
  }
  return out;
}
