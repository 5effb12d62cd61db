// The modeler's ray tests of points against shells and regions: four rays, faces hit by a ray
// that touch one another counted as one crossing; the orientation test of a shell and the
// relinking of a region's shells after a new face has split it.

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

// The vertices of the vertex uses of every loop use of a face's first use.
std::vector<Vertex *>
face_vertices(Face *f)
{
  std::vector<Vertex *> out;
  rq_each_lu(f ? f->ffu_ptr : nullptr, [&](Loopuse *lu) {
    rq_each_loop_vu(lu, [&](Vertexuse *vu) {
      out.push_back(vu->vuv_ptr);
      return false;
    });
    return false;
  });
  return out;
}

} // namespace

int
red_sup_IsFaceAdj(Face *face, Face *adj_face)
{
  if (!face || !adj_face)
    return 0;
  if (sas_FaceIsPartOfCrk(face) && sas_GetMateFace(face) == adj_face)
    return 2;
  const std::vector<Vertex *> va = face_vertices(face);
  bool touch = false;
  rq_each_lu(adj_face->ffu_ptr, [&](Loopuse *lu) {
    touch = rq_each_loop_vu(lu, [&](Vertexuse *vu) {
              for (Vertex *v : va)
                if (v == vu->vuv_ptr)
                  return true;
              return false;
            }) != nullptr;
    return touch;
  });
  return touch ? 1 : 0;
}

int
red_sup_SetAdjFacesNull(int pos, Face *face, int n_faces, Face **f_list)
{
  for (int j = 0; j < n_faces; j++) {
    if (j == pos || !f_list[j])
      continue;
    const int adj = red_sup_IsFaceAdj(face, f_list[j]);
    if (adj == 2) {
      f_list[j] = nullptr;
      f_list[pos] = nullptr;
      break;
    }
    if (adj == 1)
      f_list[j] = nullptr;
  }
  return 1;
}

int
red_i_sinclsn(const GeoLine *line, Shell *s)
{
  if (!line || !has_face_uses(s))
    return 0;
  std::vector<Face *> hits;
  hits.reserve(10);
  rq_each_fu(s, [&](Faceuse *fu) {
    Face *f = fu->fuf_ptr;
    Fgeomdesc_attr *d = rq_fdesc(f);
    if (d && sas_fops(d)->intsctline_func && sas_fops(d)->intsctline_func(rq_fatt(f), line) > 0)
      hits.push_back(f);
    return false;
  });
  const int n = static_cast<int>(hits.size());
  for (int i = 0; i < n; i++)
    if (hits[static_cast<size_t>(i)])
      red_sup_SetAdjFacesNull(i, hits[static_cast<size_t>(i)], n, hits.data());
  int left = 0;
  for (Face *f : hits)
    if (f)
      left++;
  return left;
}

int
red_i_rinclsn(const GeoPoint *pt, Region *r)
{
  if (!pt || !r)
    return 0;
  static constexpr GeoPoint kDirs[4] = {
      {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.7071f, 0.7071f, 0.05f}};
  int odd = 0;
  for (const GeoPoint &dir : kDirs) {
    const GeoLine line{*pt, dir};
    int count = 0;
    rq_each_shell(r, [&](Shell *s) {
      if (has_face_uses(s))
        count += red_i_sinclsn(&line, s);
      return false;
    });
    if (count % 2 == 1)
      odd++;
  }
  return odd > 1 ? 1 : 0;
}

// The sum of position · normal, weighted by the face's parameter area in model units, over the
// face uses approximates three times the enclosed volume, positive when the uses face out of it.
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
    if (!d || !sas_fops(d)->maptol_func || !sas_fops(d)->eval_func) {
      ok = false;
      return true;
    }
    float box[4];
    rq_face_box(f, box);
    float ratio[2] = {1.0f, 1.0f};
    sas_fops(d)->maptol_func(d, ratio);
    if (!(ratio[0] != 0.0f) || !(ratio[1] != 0.0f))
      ratio[0] = ratio[1] = 1.0f;
    const double weight = (static_cast<double>(box[1] - box[0]) / ratio[0]) *
                          (static_cast<double>(box[3] - box[2]) / ratio[1]);
    Map_pnt mp{};
    mp.face = f;
    mp.u = 0.5f * (box[0] + box[1]);
    mp.v = 0.5f * (box[2] + box[3]);
    GeoPoint n{0, 0, 0};
    if (!sas_fops(d)->eval_func(d, &mp, 1, &n)) {
      mp.u = box[0];
      mp.v = box[2];
      sas_fops(d)->eval_func(d, &mp, 1, &n);
    }
    if (fu != f->ffu_ptr)
      n = GeoPoint{-n.x, -n.y, -n.z};
    sum += (static_cast<double>(mp.x) * n.x + static_cast<double>(mp.y) * n.y +
            static_cast<double>(mp.z) * n.z) *
           weight;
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
  if (!const_region || !newr)
    return;
  const int rev = red_i_revshell(news, const_region) == 1;
  float rb[6] = {0, 0, 0, 0, 0, 0};
  if (const_region->a_ptr)
    sas_region(GET_REGION_BOX, rq_arg(const_region->a_ptr), rq_arg(rb), 0, 0);
  GeoPoint dir{rb[1] - rb[0], rb[3] - rb[2], rb[5] - rb[4]};
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  if (len > 0.0001f)
    dir = GeoPoint{dir.x / len, dir.y / len, dir.z / len};
  else
    dir = GeoPoint{0.57735f, 0.57735f, 0.57735f};

  // The shells are moved after the scan: moving one unlinks it from the ring being walked.
  std::vector<Shell *> movers;
  rq_each_shell(const_region, [&](Shell *s) {
    if (s == const_shell || s == news || !has_face_uses(s))
      return false;
    Vertexuse *vu = nullptr;
    rq_each_loop_vu(s->dwn.sfu_ptr->fulu_ptr, [&](Vertexuse *x) {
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
