// The check of an embedded crack before it is inserted: its surface must lie inside one region
// of the solid and meet no face of the geometry level (an outer face, a face between two
// regions, or the face of another crack). The surface is taken as the fan from a centre point
// over the closed outline of its front, sampled as finely as the caller gives it; every outline
// point must lie inside the region of the centre, and no side of the outline and no spoke from
// the centre to an outline point may cross a face. An outline point may not lie on a face
// either: a front that touches a face there is no embedded crack (a crack whose mouth runs in a
// face is a surface crack only where the mouth is an edge of the model).

#include "Red/red_crk.h"

#include "Err/err_pckg.h"
#include "Red/red_hedit_int.h"
#include "Red/red_incl.h"
#include "Red/red_locate.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

RedCrkFault g_fault{RedCrkNoFault, {0, 0, 0}, nullptr};

int
refuse(int kind, GeoPoint at, Face *face, const char *mnemonic, const char *text)
{
  g_fault = RedCrkFault{kind, at, face};
  err_direct_error(ERR_INFORMATION, "RED", mnemonic, "red_chk_embedded_crack: ", text, nullptr,
                   ERR_NO_PARAM);
  return 0;
}

std::vector<Face *>
geo_faces()
{
  std::vector<Face *> out;
  red_setmodel(GEO_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  if (!m || !m->mf_ptr)
    return out;
  Face *f = m->mf_ptr;
  do {
    // The other side of a crack lies on the same surface as its main side.
    if (f->a_ptr && sas_GetDSface(f) != sOther)
      out.push_back(f);
    f = f->f_next;
  } while (f && f != m->mf_ptr);
  return out;
}

// The point where the segment a-b crosses the face strictly between its ends, if it does.
bool
crosses(Face *f, const GeoPoint &a, const GeoPoint &b, GeoPoint *at)
{
  Fgeomdesc_attr *desc = rh_fdesc(f);
  if (!desc || !desc->geo_func || !desc->geo_func->hit_func)
    return false;
  const GeoLine line{a, GeoPoint{b.x - a.x, b.y - a.y, b.z - a.z}};
  const double len = std::sqrt(double(line.e.x) * line.e.x + double(line.e.y) * line.e.y +
                               double(line.e.z) * line.e.z);
  if (!(len > 0))
    return false;
  float t = -1;
  Map_pnt mp{};
  if (desc->geo_func->hit_func(desc, &line, &t, &mp) != 1)
    return false;
  // Touching within a thousandth of the segment at either end is left to the point test.
  if (!(t > 1e-3f && t < 1 - 1e-3f))
    return false;
  mp.face = f;
  mp.f_type = GEO;
  float box[4];
  red_chk_parbndbox(f, box);
  if (mp.u < box[0] || mp.u > box[1] || mp.v < box[2] || mp.v > box[3])
    return false;
  if (red_i_finclsn(&mp, f) != 1)
    return false;
  *at = GeoPoint{mp.x, mp.y, mp.z};
  return true;
}

// The face whose inside the point lies on within tol: on its surface, within its loops and
// near none of the model's edges or vertices. Null when the point lies on no face, or on an
// edge or vertex of the model.
Face *
face_under(const std::vector<Face *> &faces, float tol, const GeoPoint &p)
{
  GeoPoint q = p;
  Vertex *v = nullptr;
  int on_vertex = 0;
  red_chk_verts(tol, 1, &q, &v, &on_vertex);
  if (on_vertex)
    return nullptr;
  for (Face *f : faces) {
    Fgeomdesc_attr *desc = rh_fdesc(f);
    if (!desc || !desc->geo_func || !desc->geo_func->proxmty_func)
      continue;
    float ratio[2] = {1.0f, 1.0f};
    if (desc->geo_func->maptol_func)
      desc->geo_func->maptol_func(desc, ratio);
    Map_pnt mp{f, GEO, tol, p.x, p.y, p.z, ratio[0] * tol, ratio[1] * tol, 0, 0, nullptr};
    if (!desc->geo_func->proxmty_func(desc, &mp))
      continue;
    Map_pnt near_edge = mp;
    Edge *e = nullptr;
    Face *ef = nullptr;
    int on_edge = 0;
    red_chk_ef(&near_edge, &e, &on_edge, &ef);
    if (on_edge)
      return nullptr;
    float box[4];
    red_chk_parbndbox(f, box);
    if (mp.u < box[0] || mp.u > box[1] || mp.v < box[2] || mp.v > box[3])
      continue;
    if (red_i_finclsn(&mp, f) == 1)
      return f;
  }
  return nullptr;
}

} // namespace

const RedCrkFault *
red_crk_fault(void)
{
  return &g_fault;
}

void
red_crk_clear_fault(void)
{
  g_fault = RedCrkFault{RedCrkNoFault, {0, 0, 0}, nullptr};
}

int
red_chk_embedded_crack(float tol, int n, const GeoPoint *outline, const GeoPoint *centre)
{
  g_fault = RedCrkFault{RedCrkNoFault, {0, 0, 0}, nullptr};
  if (n < 3 || !outline || !centre)
    return 1;
  const std::vector<Face *> faces = geo_faces();
  GeoPoint at{0, 0, 0};
  for (Face *f : faces)
    for (int i = 0; i < n; i++) {
      const GeoPoint &p = outline[i], &q = outline[(i + 1) % n];
      if (crosses(f, p, q, &at) || crosses(f, *centre, p, &at)) {
        red_setmodel(GEO_MODEL);
        return refuse(sas_FaceIsPartOfCrk(f) ? RedCrkCrossesCrack : RedCrkCrossesFace, at, f,
                      "CRK_CROSSES_FACE", "the crack surface crosses a face of the model.");
      }
    }
  for (int i = 0; i < n; i++)
    if (Face *f = face_under(faces, tol, outline[i])) {
      red_setmodel(GEO_MODEL);
      return refuse(sas_FaceIsPartOfCrk(f) ? RedCrkCrossesCrack : RedCrkOutside, outline[i], f,
                    "CRK_ON_FACE", "a point of the crack lies on a face of the model.");
    }
  // A model of no bounded region (a crack alone) has no solid to leave.
  red_setmodel(SDM_MODEL);
  Model *sdm = nullptr;
  red_getcurrmodel(&sdm);
  const bool solid =
      sdm && sdm->mr_ptr && sdm->mr_ptr->mr_next && sdm->mr_ptr->mr_next != sdm->mr_ptr;
  if (solid) {
    float c[3] = {centre->x, centre->y, centre->z};
    Region *r = nullptr;
    if (!red_chk_region(c, &r)) {
      // A centre on a face (an interface, another crack) is no point outside: a short segment
      // through it across the crack's plane finds the face.
      GeoPoint nrm{0, 0, 0};
      for (int i = 0; i < n; i++) {
        const GeoPoint &p = outline[i], &q = outline[(i + 1) % n];
        const GeoPoint a{p.x - centre->x, p.y - centre->y, p.z - centre->z},
            b{q.x - centre->x, q.y - centre->y, q.z - centre->z};
        nrm.x += a.y * b.z - a.z * b.y;
        nrm.y += a.z * b.x - a.x * b.z;
        nrm.z += a.x * b.y - a.y * b.x;
      }
      const double len =
          std::sqrt(double(nrm.x) * nrm.x + double(nrm.y) * nrm.y + double(nrm.z) * nrm.z);
      double size = 0;
      for (int i = 0; i < n; i++)
        size = std::max(size,
                        std::sqrt(double(outline[i].x - centre->x) * (outline[i].x - centre->x) +
                                  double(outline[i].y - centre->y) * (outline[i].y - centre->y) +
                                  double(outline[i].z - centre->z) * (outline[i].z - centre->z)));
      if (len > 0 && size > 0) {
        const float h = float(1e-2 * size / len);
        const GeoPoint lo{centre->x - h * nrm.x, centre->y - h * nrm.y, centre->z - h * nrm.z},
            hi{centre->x + h * nrm.x, centre->y + h * nrm.y, centre->z + h * nrm.z};
        for (Face *f : faces)
          if (crosses(f, lo, hi, &at)) {
            red_setmodel(GEO_MODEL);
            return refuse(sas_FaceIsPartOfCrk(f) ? RedCrkCrossesCrack : RedCrkCrossesFace, at, f,
                          "CRK_CROSSES_FACE", "the crack surface crosses a face of the model.");
          }
      }
      red_setmodel(GEO_MODEL);
      return refuse(RedCrkOutside, *centre, nullptr, "CRK_OUTSIDE_SOLID",
                    "a point of the crack lies outside the solid.");
    }
    for (int i = 0; i < n; i++) {
      float p[3] = {outline[i].x, outline[i].y, outline[i].z};
      if (!red_chk_cur_region(p, r)) {
        red_setmodel(GEO_MODEL);
        return refuse(RedCrkOutside, outline[i], nullptr, "CRK_OUTSIDE_SOLID",
                      "a point of the crack lies outside the solid.");
      }
    }
  }
  red_setmodel(GEO_MODEL);
  return 1;
}
