// Point classification, region location, parameter boxes and the common-face and use-on-face
// inquiries. Shared unchanged by every configuration of the kernel: the searches they call
// (vertices, edges and faces at a point, the region ray test) are each configuration's own.

#include "Red/red_locate.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_incl.h"
#include "Red/red_int.h"
#include "Red/red_query_int.h"

#include <algorithm>
#include <vector>

namespace {

// Finds what lies at a point and which faces vertices and edges share. A point is tried against
// the vertices first, then against edges and faces if it names a face, and last against the
// regions, where the stored box is tested before the ray test. The other inquiries walk loops and
// radial cycles with callbacks that return true to stop.
void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

// Closed box test of a point against a region's stored box.
bool
in_region_box(Region *r, const float *p)
{
  float b[6] = {0, 0, 0, 0, 0, 0};
  if (!r || !r->a_ptr)
    return false;
  sas_region(GET_REGION_BOX, rq_arg(r->a_ptr), rq_arg(b), 0, 0);
  return p[0] >= b[0] && p[0] <= b[1] && p[1] >= b[2] && p[1] <= b[3] && p[2] >= b[4] &&
         p[2] <= b[5];
}

bool
contains(Region *r, const float *coords)
{
  if (!in_region_box(r, coords))
    return false;
  const GeoPoint pt{coords[0], coords[1], coords[2]};
  return red_i_rinclsn(&pt, r) == 1;
}

std::vector<Face *>
distinct_faces(Edge *e)
{
  const int n = red_g_nfe_unique(e);
  std::vector<Face *> out(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0)
    red_g_f_on_e(e, out.data(), n);
  return out;
}

} // namespace

int
red_chk_point(float tol, Map_pnt *coords, Vertex **v, Edge **e, Face **f, Region **r, int *found)
{
  *v = nullptr;
  *e = nullptr;
  *f = nullptr;
  *r = nullptr;
  *found = 0;
  GeoPoint pt{coords->x, coords->y, coords->z};
  Vertex *vert = nullptr;
  int fv = 0;
  red_chk_verts(tol, 1, &pt, &vert, &fv);
  if (fv) {
    *v = vert;
    coords->x = pt.x;
    coords->y = pt.y;
    coords->z = pt.z;
    *found = VERTEX;
    return 1;
  }
  // Edges and faces are searched on the surface of the point's face, so a point without one goes
  // straight from the vertices to the regions.
  if (coords->face) {
    int fe = 0;
    red_chk_ef(coords, e, &fe, f);
    if (fe) {
      *found = EDGE;
      return 1;
    }
    if (red_chk_face(coords, f)) {
      *found = FACE;
      return 1;
    }
  }
  float xyz[3] = {coords->x, coords->y, coords->z};
  if (red_chk_region(xyz, r)) {
    *found = REGION;
    return 1;
  }
  // *r can be set here although nothing matched: red_chk_region leaves the free region in it, and
  // only *found 0 tells the miss.
  return 0;
}

int
red_chk_region(float *coords, Region **r)
{
  Model *m = red_st.curr_model;
  if (!m || !m->mr_ptr) {
    *r = nullptr;
    info("EMPTY_MODEL");
    return 0;
  }
  Region *free_region = m->mr_ptr;
  // The head of the ring is the free region; it is skipped in the tests and handed back, with 0,
  // when no other region contains the point.
  Region *hit = rq_walk(
      m->mr_ptr, [](Region *x) { return x->mr_next; },
      [&](Region *x) { return x != free_region && contains(x, coords); });
  *r = hit ? hit : free_region;
  return hit ? 1 : 0;
}

int
red_chk_cur_region(float *coords, Region *r)
{
  return r && contains(r, coords) ? 1 : 0;
}

void
red_chk_parbndbox(Face *f, float *bnd_box)
{
  if (!f || !f->ffu_ptr || !f->ffu_ptr->fulu_ptr)
    return;
  Vertexuse *first = nullptr;
  rq_each_loop_vu(f->ffu_ptr->fulu_ptr, [&](Vertexuse *vu) {
    first = vu;
    return true;
  });
  const GeoSurfPar p0 = rq_uv(first);
  // Seeding from a real use instead of zeros keeps the origin out of the box: uses at (2, 5) and
  // (4, 3) give 2, 4, 3, 5.
  bnd_box[0] = bnd_box[1] = p0.u;
  bnd_box[2] = bnd_box[3] = p0.v;
  rq_each_lu(f->ffu_ptr, [&](Loopuse *lu) {
    if (lu->downptr != EDGEUSE)
      return false;
    rq_each_loop_vu(lu, [&](Vertexuse *vu) {
      const GeoSurfPar p = rq_uv(vu);
      bnd_box[0] = std::min(bnd_box[0], p.u);
      bnd_box[1] = std::max(bnd_box[1], p.u);
      bnd_box[2] = std::min(bnd_box[2], p.v);
      bnd_box[3] = std::max(bnd_box[3], p.v);
      return false;
    });
    return false;
  });
}

int
red_chk_euonface(Edge *e, Face *f, Edgeuse **eu)
{
  // *eu stays untouched for a wire edge, but becomes null when the edge has faces and none of them
  // is f.
  if (rq_wire_edge(e))
    return 0;
  *eu = rq_each_radial(e->eeu_ptr, [&](Edgeuse *x) { return rq_eu_face(x) == f; });
  return *eu ? 1 : 0;
}

int
red_chk_cmnface(Vertex *v0, Vertex *v1, Face **f)
{
  return rq_common_face(v0, v1, f, [](Face *) { return true; });
}

int
red_chk_ecmnface(Edge *e0, Edge *e1, Face **f)
{
  // The scan follows the order of e0's faces, so swapping the edges may yield a different face
  // when they share several; *f is not written when they share none.
  const std::vector<Face *> a = distinct_faces(e0), b = distinct_faces(e1);
  for (Face *x : a)
    if (std::find(b.begin(), b.end(), x) != b.end()) {
      *f = x;
      return 1;
    }
  return 0;
}

int
red_chk_deldesc(Gendesc *desc)
{
  return desc && desc->cnt < 0 ? 1 : 0;
}
