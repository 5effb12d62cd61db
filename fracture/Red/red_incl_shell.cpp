// Ray tests of points against shells and regions, the orientation test of a shell and the
// relinking of shells after a region split. The modeler's single-level kernel has its own
// forms of these (fewer rays, other adjacency rules), so they live apart from the loop tests.

#include "Red/red_incl.h"

#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_geom_int.h"
#include "Red/red_query_int.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool
has_face_uses(Shell *s)
{
  return s && s->downptr == FACEUSE && s->dwn.sfu_ptr;
}

// Distance allowed between the ray and an edge for the ray to count as passing through it:
// the float rounding of the hit tests at the model's scale (the edge, its distance from the ray
// origin and the size of its coordinates), never below the global tolerance. The faces' line
// tests accept hits within a smaller distance of their boundary, so every pair of hits they
// report beside a common edge is merged here.
float
edge_pass_tol(const GeoLine *line, const GeoPoint &p0, const GeoPoint &p1)
{
  float tol = 0.0f;
  GeoGetTolerance(&tol);
  const float mag = std::max({std::fabs(p0.x), std::fabs(p0.y), std::fabs(p0.z)});
  const float scale = GeoDist(&p0, &p1) + GeoDist(&line->d, &p0) + mag;
  return std::max(tol, 1e-5f * scale);
}

// Distance of p from the unbounded line, with the line parameter of its foot.
float
dist_to_line(const GeoLine *line, const GeoPoint &p, float *t)
{
  GeoPoint foot;
  GeoPointPar tp = 0.0f;
  GeoClstPtLine(line, &p, &foot, &tp);
  *t = tp;
  return GeoDist(&foot, &p);
}

// True when the ray passes through the edge on its counted side (line parameter <= 0), within
// rounding: through its geometry when it has a pick test, else through the straight segment
// between its vertices; a ray along the edge passes through its end vertices.
bool
ray_through_edge(const GeoLine *line, Edge *e)
{
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_geom_edge_verts(e, &v1, &v2);
  if (!v1 || !v2)
    return false;
  GeoPoint p0, p1;
  red_geom_vertex_xyz(v1, &p0);
  red_geom_vertex_xyz(v2, &p1);
  const float tol = edge_pass_tol(line, p0, p1);
  const float len = GeoVecLen(&line->e);
  if (!(len > 0.0f))
    return false;
  // The line parameter may overshoot 0 by the tolerance measured along the ray.
  const float t_max = tol / len;
  float t = 0.0f;
  for (const GeoPoint &p : {p0, p1})
    if (dist_to_line(line, p, &t) <= tol && t <= t_max)
      return true;
  auto *att = reinterpret_cast<Edge_attrib *>(e->a_ptr);
  if (att && att->geo_ptr && att->geo_ptr->geo_func && att->geo_ptr->geo_func->hit_func) {
    const float toler[2] = {tol, tol};
    float val = 0.0f, ratio = 0.0f;
    GeoPoint clst;
    return att->geo_ptr->geo_func->hit_func(att, line, toler, &val, &clst, &ratio) != 0 &&
           val <= t_max;
  }
  // No geometry: the straight segment between the vertices.
  GeoLine seg;
  GeoGenLine(&p0, &p1, &seg);
  GeoLine perp;
  GeoPointPar t1 = 0.0f, t2 = 0.0f, t3 = 0.0f;
  if (GeoPerpLine(&seg, line, &perp, &t1, &t2, &t3) != GeoValid)
    return false;
  return std::fabs(t3) * GeoVecLen(&perp.e) <= tol && t1 >= 0.0f && t1 <= 1.0f && t2 <= t_max;
}

// The end vertices of the given edges, each once.
std::vector<Vertex *>
vertices_of(const std::vector<Edge *> &edges)
{
  std::vector<Vertex *> out;
  for (Edge *e : edges) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_geom_edge_verts(e, &v1, &v2);
    for (Vertex *v : {v1, v2})
      if (v && std::find(out.begin(), out.end(), v) == out.end())
        out.push_back(v);
  }
  return out;
}

// True when the ray passes through the vertex on its counted side, within rounding.
bool
ray_through_vertex(const GeoLine *line, Vertex *v)
{
  GeoPoint p;
  red_geom_vertex_xyz(v, &p);
  const float tol = edge_pass_tol(line, p, p);
  const float len = GeoVecLen(&line->e);
  float t = 0.0f;
  return len > 0.0f && dist_to_line(line, p, &t) <= tol && t <= tol / len;
}

// True when the listed faces a and b are one crossing of the ray: the same face, or two faces
// whose common edge, or common vertex, the ray passes through (faces round a vertex of more
// than three faces need not share edges). Neighbouring faces that the ray meets apart (in
// through one, out through the other) are two crossings.
bool
same_crossing(const GeoLine *line, Face *a, Face *b)
{
  if (a == b)
    return true;
  const std::vector<Edge *> ea = red_face_edges(a), eb = red_face_edges(b);
  for (Edge *x : ea)
    if (std::find(eb.begin(), eb.end(), x) != eb.end() && ray_through_edge(line, x))
      return true;
  const std::vector<Vertex *> va = vertices_of(ea), vb = vertices_of(eb);
  for (Vertex *x : va)
    if (std::find(vb.begin(), vb.end(), x) != vb.end() && ray_through_vertex(line, x))
      return true;
  return false;
}

} // namespace

int
red_sup_IsFaceAdj(Face *face, Face *adj_face)
{
  if (!face || !adj_face)
    return 0;
  const std::vector<Edge *> a = red_face_edges(face), b = red_face_edges(adj_face);
  for (Edge *x : a)
    for (Edge *y : b)
      if (x == y)
        return 1;
  return 0;
}

int
red_sup_SetCrkFacesNull(int n_faces, Face **f_list)
{
  for (int i = 0; i < n_faces; i++) {
    Face *f = f_list[i];
    if (!f)
      continue;
    const DSentity side = sas_GetDSface(f);
    if (side != sMain && side != sOther)
      continue;
    Face *mate = sas_GetMateFace(f);
    if (!mate || mate == f)
      continue;
    for (int j = 0; j < n_faces; j++)
      if (j != i && f_list[j] == mate) {
        f_list[i] = nullptr;
        f_list[j] = nullptr;
        break;
      }
  }
  return 1;
}

int
red_sup_SetAdjFacesNull(int pos, Face *face, int n_faces, Face **f_list)
{
  for (int j = 0; j < n_faces; j++)
    if (j != pos && f_list[j] && red_sup_IsFaceAdj(face, f_list[j]))
      f_list[j] = nullptr;
  return 1;
}

int
red_i_sinclsn(const GeoLine *line, Shell *s)
{
  if (!has_face_uses(s))
    return 0;
  std::vector<Face *> hits;
  hits.reserve(10);
  rq_each_fu(s, [&](Faceuse *fu) {
    Face *f = fu->fuf_ptr;
    Fgeomdesc_attr *d = rq_fdesc(f);
    if (d && d->geo_func->intsctline_func && d->geo_func->intsctline_func(rq_fatt(f), line) > 0)
      hits.push_back(f);
    return false;
  });
  const int n = static_cast<int>(hits.size());
  red_sup_SetCrkFacesNull(n, hits.data());
  // A ray through the common edge (or a corner) of listed faces, and a face listed from both
  // of its uses, count once, the earlier entry surviving. Sharing an edge alone does not merge
  // two hits: a ray that enters one face and leaves through its neighbour crosses twice.
  if (n > 1)
    for (size_t i = 0; i < hits.size(); i++)
      if (hits[i])
        for (size_t j = 0; j < hits.size(); j++)
          if (j != i && hits[j] && same_crossing(line, hits[i], hits[j]))
            hits[j] = nullptr;
  int left = 0;
  for (Face *f : hits)
    if (f)
      left++;
  return left;
}

// The edges of the faces of a shell, each once.
static std::vector<Edge *>
shell_edges(Shell *s)
{
  std::vector<Edge *> out;
  rq_each_fu(s, [&](Faceuse *fu) {
    for (Edge *e : red_face_edges(fu->fuf_ptr))
      if (std::find(out.begin(), out.end(), e) == out.end())
        out.push_back(e);
    return false;
  });
  return out;
}

// 27 directions with components 1, 0.667 and 0.334 (x slowest); a ray that crosses nothing is
// not counted, and the tallies decide as soon as they can. A ray that passes within rounding
// of an edge or a corner of the region's faces is not counted either: whether it crosses the
// boundary there or only grazes it cannot be told from the faces it meets, so only clean
// passages through face interiors vote.
int
red_i_rinclsn(const GeoPoint *pt, Region *r)
{
  if (!pt || !r)
    return 0;
  std::vector<Shell *> shells;
  std::vector<Edge *> edges;
  rq_each_shell(r, [&](Shell *s) {
    if (has_face_uses(s)) {
      shells.push_back(s);
      for (Edge *e : shell_edges(s))
        edges.push_back(e);
    }
    return false;
  });
  float comp[3];
  float c = 1.0f;
  for (float &x : comp) {
    x = c;
    c -= 0.333f;
  }
  int odd = 0, even = 0;
  for (float lx : comp)
    for (float ly : comp)
      for (float lz : comp) {
        const GeoLine line{*pt, GeoPoint{lx, ly, lz}};
        if (std::any_of(edges.begin(), edges.end(),
                        [&](Edge *e) { return ray_through_edge(&line, e); }))
          continue;
        int count = 0;
        for (Shell *s : shells)
          count += red_i_sinclsn(&line, s);
        if (count == 0)
          continue;
        if (count % 2 == 1)
          odd++;
        else
          even++;
        if (even > 3)
          return 0;
        if (odd > 1)
          return 1;
      }
  return 0;
}

// The sum of position · normal times area over the face uses approximates three times the
// enclosed volume, positive when the uses face out of it.
int
red_i_revshell(Shell *s, Region *r)
{
  if (!has_face_uses(s))
    return 0;
  bool ok = true;
  double sum = 0.0;
  rq_each_fu(s, [&](Faceuse *fu) {
    Face *f = fu->fuf_ptr;
    Fgeomdesc_attr *d = rq_fdesc(f);
    if (!d || !d->geo_func->maptol_func || !d->geo_func->eval_func) {
      ok = false;
      return true;
    }
    float box[4];
    rq_face_box(f, box);
    float ratio[2] = {1.0f, 1.0f};
    d->geo_func->maptol_func(d, ratio);
    const double area = (static_cast<double>(box[1] - box[0]) / ratio[0]) *
                        (static_cast<double>(box[3] - box[2]) / ratio[1]);
    Map_pnt mp{};
    mp.face = f;
    mp.u = 0.5f * (box[0] + box[1]);
    mp.v = 0.5f * (box[2] + box[3]);
    GeoPoint n{0, 0, 0};
    if (!d->geo_func->eval_func(d, &mp, 1, &n)) {
      mp.u = box[0];
      mp.v = box[2];
      d->geo_func->eval_func(d, &mp, 1, &n);
    }
    if (fu != f->ffu_ptr)
      n = GeoPoint{-n.x, -n.y, -n.z};
    sum += (static_cast<double>(mp.x) * n.x + static_cast<double>(mp.y) * n.y +
            static_cast<double>(mp.z) * n.z) *
           area;
    return false;
  });
  if (!ok)
    return 0;
  float rb[6] = {0, 0, 0, 0, 0, 0};
  if (r && r->a_ptr)
    sas_region(GET_REGION_BOX, rq_arg(r->a_ptr), rq_arg(rb), 0, 0);
  const double vol =
      static_cast<double>(rb[1] - rb[0]) * (rb[3] - rb[2]) * static_cast<double>(rb[5] - rb[4]);
  return 1e-4 * vol > sum ? 1 : 0;
}

void
red_chglkshells(Region *const_region, Region *newr, Shell *const_shell, Shell *news)
{
  const int rev = red_i_revshell(news, const_region) == 1;
  float rb[6] = {0, 0, 0, 0, 0, 0};
  if (const_region && const_region->a_ptr)
    sas_region(GET_REGION_BOX, rq_arg(const_region->a_ptr), rq_arg(rb), 0, 0);
  GeoPoint dir{rb[1] - rb[0], rb[3] - rb[2], rb[5] - rb[4]};
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  if (len > 0.0001f)
    dir = GeoPoint{dir.x / len, dir.y / len, dir.z / len};
  else
    dir = GeoPoint{0.57735f, 0.57735f, 0.57735f};

  std::vector<Shell *> movers;
  rq_each_shell(const_region, [&](Shell *s) {
    if (s == const_shell || s == news || !has_face_uses(s))
      return false;
    // The ray starts at the first vertex of the shell's first face use; a first loop use that
    // is a vertex loop gives its vertex.
    Loopuse *lu = s->dwn.sfu_ptr->fulu_ptr;
    Vertexuse *vu = nullptr;
    rq_each_loop_vu(lu, [&](Vertexuse *x) {
      vu = x;
      return true;
    });
    if (!vu)
      return false;
    const GeoLine line{rq_xyz(vu->vuv_ptr), dir};
    const int odd = red_i_sinclsn(&line, news) % 2;
    if (rev ? odd == 1 : odd == 0)
      movers.push_back(s);
    return false;
  });
  for (Shell *s : movers)
    red_smove(s, newr);
}
