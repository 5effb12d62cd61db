#include "Msh/test/msh_face_double.h"

#include "Geo/geo_defs.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_face.h"
#include "Sas/sas_defs.h"

#include <cmath>
#include <deque>

FaceDouble face_double;

void
face_double_uv(Vertex *v, float *u, float *w)
{
  GeoSurfPar p{0, 0};
  sas_vertexuse(GET_UV, reinterpret_cast<Sas_arg>(v->vvu_ptr->a_ptr), reinterpret_cast<Sas_arg>(&p),
                0, 0);
  *u = p.u;
  *w = p.v;
}

int
msh_put_elem2d(int *n_nodes, float (*coords)[2], Vertex **bdry_vts)
{
  // A refused call records nothing, so the count stays put and later calls fail too: with fail_at
  // 2, two elements are stored and the third onwards refused.
  if (static_cast<int>(face_double.elems.size()) == face_double.fail_at)
    return 0;
  RecordedElem r{};
  r.n = *n_nodes;
  for (int i = 0; i < r.n; ++i) {
    r.uv[i][0] = coords[i][0];
    r.uv[i][1] = coords[i][1];
    r.vts[i] = bdry_vts[i];
  }
  face_double.elems.push_back(r);
  return 1;
}

int
mshFindVert(mdbPt *coord, Vertex **fnd_vt)
{
  if (face_double.find_fails)
    return 0;
  for (Vertex *v : face_double.known) {
    float u, w;
    face_double_uv(v, &u, &w);
    if (std::fabs(u - coord->u) < 1e-5f && std::fabs(w - coord->v) < 1e-5f) {
      *fnd_vt = v;
      return 1;
    }
  }
  // A vertex of its own for every new point, alive for the whole run.
  static std::deque<Vertex> made;
  // Growing a deque at its end leaves existing elements in place, so pointers handed out earlier
  // stay valid.
  made.emplace_back();
  *fnd_vt = &made.back();
  return 1;
}

void
mshUpdateUV(Vertex *v_msh, GeoSurfPar *)
{
  face_double.moved.push_back(v_msh);
}
