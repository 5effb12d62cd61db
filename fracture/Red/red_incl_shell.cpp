// Ray tests of points against shells and regions, the orientation test of a shell and the
// relinking of shells after a region split. The modeler's single-level kernel has its own
// forms of these (fewer rays, other adjacency rules), so they live apart from the loop tests.

#include "Red/red_incl.h"

#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_query_int.h"
#include "Sas/sas_fraccode.h"

#include <cmath>
#include <vector>

namespace {

bool
has_face_uses(Shell *s)
{
  return s && s->downptr == FACEUSE && s->dwn.sfu_ptr;
}

std::vector<Edge *>
edges_of(Face *f)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> out(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0)
    red_g_eflist(f, out.data(), n);
  return out;
}

} // namespace

int
red_sup_IsFaceAdj(Face *face, Face *adj_face)
{
  if (!face || !adj_face)
    return 0;
  const std::vector<Edge *> a = edges_of(face), b = edges_of(adj_face);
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
  if (n > 1)
    for (int i = 0; i < n; i++)
      if (hits[static_cast<size_t>(i)])
        red_sup_SetAdjFacesNull(i, hits[static_cast<size_t>(i)], n, hits.data());
  int left = 0;
  for (Face *f : hits)
    if (f)
      left++;
  return left;
}

// 27 directions with components 1, 0.667 and 0.334 (x slowest); a ray that crosses nothing is
// not counted, and the tallies decide as soon as they can.
int
red_i_rinclsn(const GeoPoint *pt, Region *r)
{
  if (!pt || !r)
    return 0;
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
        int count = 0;
        rq_each_shell(r, [&](Shell *s) {
          if (has_face_uses(s))
            count += red_i_sinclsn(&line, s);
          return false;
        });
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
