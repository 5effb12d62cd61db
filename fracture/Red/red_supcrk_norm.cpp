// Crack faces and their normals: the edges of a face collection, the main faces of a crack, the
// crack face next to a face, the angle between two face normals at their common edge, and the
// turning of a set of faces, face by face across common edges, to agree with their neighbours.

#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_orient.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Bounds the ring walks, so a ring that never returns to its start ends after 1048576 entries
// instead of looping forever.
constexpr int kWalkMax = 1 << 20;
// Just under a right angle; the value is the threshold itself, not pi / 2.
constexpr float kTurnAngle = 1.57f;

// The edges of the first loop use of the face's first face use, in loop order.
std::vector<Edge *>
first_loop_edges(Face *f)
{
  std::vector<Edge *> out;
  Faceuse *fu = f ? f->ffu_ptr : nullptr;
  Loopuse *lu = nullptr;
  if (fu)
    red_g_lufu(fu, FIRST, &lu);
  // A loop that does not lead down to edge uses, and a null face, both give an empty list.
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return out;
  Edgeuse *first = lu->dwn.lueu_ptr, *x = first;
  for (int k = 0; x && k < kWalkMax; k++) {
    out.push_back(x->eue_ptr);
    x = x->fwd.lueu_cw;
    if (x == first)
      break;
  }
  return out;
}

// The faces of the current model in ring order.
std::vector<Face *>
model_faces(void)
{
  std::vector<Face *> out;
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Face *first = m ? m->mf_ptr : nullptr, *x = first;
  for (int k = 0; x && k < kWalkMax; k++) {
    out.push_back(x);
    x = x->f_next;
    if (x == first)
      break;
  }
  return out;
}

std::vector<Face *>
main_faces(OdcObject crk)
{
  std::vector<Face *> out;
  for (Face *f : model_faces())
    if (sas_FaceIsPartOfCrkObj(f, crk) && sas_GetDSface(f) == sMain) {
      bool seen = false;
      for (Face *x : out)
        seen = seen || x == f;
      if (!seen)
        out.push_back(f);
    }
  return out;
}

// When no triad exists at p, the one at the centre of the face's parameter range is used. On a
// curved face that normal may differ from the one at p.
bool
triad_at(Face *f, GeoPoint *p, sgCoordSys *sys)
{
  if (sgUnitTriadAtPt(f, p, sys))
    return true;
  GeoSurfPar c{0, 0};
  sgParCenter(f, &c);
  GeoPoint q{0, 0, 0};
  sgPtAtPar(f, &c, &q);
  return sgUnitTriadAtPt(f, &q, sys) != sgFalse;
}

// Attachment steps until one attaches nothing: each attached face joins the references and
// leaves the candidates. Answers whether every candidate was attached.
bool
grow(std::vector<Face *> &refs, std::vector<Face *> &cands)
{
  // Each successful round removes one candidate, and one more round finds nothing left, so three
  // candidates need at most four rounds. The references grow each time, which lets faces far from
  // the first ones attach through their neighbours.
  for (std::size_t round = 0; round <= cands.size(); round++) {
    Face *rev = nullptr;
    if (!red_CompareFaceNormals(static_cast<int>(refs.size()), refs.data(),
                                static_cast<int>(cands.size()), cands.data(), &rev))
      break;
    refs.push_back(rev);
    // The attached face is found by its pointer. This also works when a mate was used, because
    // red_CompareFaceNormals has written the mate into the slot.
    for (Face *&c : cands)
      if (c == rev) {
        c = nullptr;
        break;
      }
  }
  for (Face *c : cands)
    if (c)
      return false;
  return true;
}

} // namespace

// ---- Edges and faces ----

int
red_GetNumEdgesOnFaces(gblFaceCollection *face_col, int *n_edges)
{
  // An edge shared by several faces counts once: two triangles with a common edge give 5, not 6.
  std::vector<Edge *> seen;
  const int nf = face_col ? face_col->num_faces : 0;
  for (int i = 0; i < nf; i++)
    for (Edge *e : first_loop_edges(face_col->face_data[i].face)) {
      bool known = false;
      for (Edge *x : seen)
        known = known || x == e;
      if (!known)
        seen.push_back(e);
    }
  *n_edges = static_cast<int>(seen.size());
  return 1;
}

int
red_GetAllEdgesOnFaces(gblFaceCollection *face_col, int n_edges, Edge **e_list)
{
  int n = 0;
  const int nf = face_col ? face_col->num_faces : 0;
  for (int i = 0; i < nf; i++)
    for (Edge *e : first_loop_edges(face_col->face_data[i].face)) {
      bool known = false;
      for (int k = 0; k < n; k++)
        known = known || e_list[k] == e;
      if (known)
        continue;
      // When the list is too short the answer is 0, with the first n_edges edges already stored. A
      // size from red_GetNumEdgesOnFaces for the same collection is enough.
      if (n >= n_edges)
        return 0;
      e_list[n++] = e;
    }
  return 1;
}

int
red_NumCrackFaces(OdcObject crk, int *n_faces)
{
  // This counts on the current level, while red_GetCrackFaces switches to the geometry level. A
  // count meant to size that list has to be taken on the geometry level.
  int n = 0;
  for (Face *f : model_faces())
    n += sas_FaceIsPartOfCrkObj(f, crk) && sas_GetDSface(f) == sMain;
  *n_faces = n;
  return 1;
}

int
red_GetCrackFaces(OdcObject crk, int n_faces, Face **f_list)
{
  red_setmodel(GEO_MODEL);
  const std::vector<Face *> faces = main_faces(crk);
  // A short list is refused before anything is written to it.
  if (static_cast<int>(faces.size()) > n_faces)
    return 0;
  for (std::size_t i = 0; i < faces.size(); i++)
    f_list[i] = faces[i];
  return 1;
}

int
red_GetAdjCrkFace(Face *f, int n_faces, Face **f_list, Face **adj_f, Edge **common_e)
{
  // The first match in loop order wins, and null entries of f_list are skipped. If nothing
  // matches, the outputs are left untouched.
  for (Edge *e : first_loop_edges(f)) {
    int n = 0;
    red_g_neue(e, &n);
    Edgeuse *x = nullptr;
    for (int k = 0; k < n; k++) {
      red_g_eue(e, k == 0 ? FIRST : NEXT, &x);
      if (!x)
        break;
      if (x->upptr != LOOPUSE || !x->up.eulu_ptr || !x->up.eulu_ptr->lufu_ptr)
        continue;
      Face *g = x->up.eulu_ptr->lufu_ptr->fuf_ptr;
      // The face's own uses of the edge turn up in the same list and must not count as a
      // neighbour.
      if (g == f)
        continue;
      for (int i = 0; i < n_faces; i++)
        if (f_list[i] && f_list[i] == g) {
          *adj_f = g;
          *common_e = e;
          return 1;
        }
    }
  }
  return 0;
}

int
red_AngleBtwnFaceNormals(Edge *e, Face *f1, Face *f2, float *angle)
{
  GeoPointPar t{};
  segParCenter(e, &t);
  GeoPoint p{0, 0, 0};
  segPtAtPar(e, &t, &p);
  sgCoordSys s1{}, s2{};
  if (!triad_at(f1, &p, &s1) || !triad_at(f2, &p, &s2))
    return 0;
  // The angle is measured at p between the tips of the two normals set off from it. If either
  // triad fails, *angle is not written.
  const GeoPoint a{p.x + s1.n3.x, p.y + s1.n3.y, p.z + s1.n3.z};
  const GeoPoint b{p.x + s2.n3.x, p.y + s2.n3.y, p.z + s2.n3.z};
  *angle = GeoAngPtAboutPt(&p, &a, &b);
  return 1;
}

int
red_CompareFaceNormals(int n_ref, Face **ref_faces, int n_cand, Face **cand_faces, Face **rev_f)
{
  for (int i = 0; i < n_cand; i++) {
    *rev_f = nullptr;
    Face *c = cand_faces[i];
    if (!c)
      continue;
    Face *ref = nullptr;
    Edge *common = nullptr;
    // A candidate that touches no reference may do so through its mate on the other side of the
    // crack. The mate then takes its place in the caller's array.
    if (!red_GetAdjCrkFace(c, n_ref, ref_faces, &ref, &common)) {
      Face *mate = sas_GetMateFace(c);
      if (!mate || !red_GetAdjCrkFace(mate, n_ref, ref_faces, &ref, &common))
        continue;
      cand_faces[i] = c = mate;
    }
    float angle = 0;
    // Normals 170 degrees apart (about 2.97) cause a reversal, 60 degrees (about 1.05) do not.
    // Only the candidate is turned, never the reference. If the angle cannot be found, the face is
    // attached as it stands.
    if (red_AngleBtwnFaceNormals(common, ref, c, &angle) && std::fabs(angle) > kTurnAngle)
      red_rev_geoface(c);
    *rev_f = c;
    return 1;
  }
  return 0;
}

int
red_ChkFaceNormals(gblFaceCollection *face_col)
{
  red_setmodel(GEO_MODEL);
  const int nf = face_col ? face_col->num_faces : 0;
  if (nf <= 0)
    return 1;
  // The first face sets the direction for the rest. If some faces cannot be reached from it the
  // result is 0, though those already attached may have been turned.
  std::vector<Face *> refs{face_col->face_data[0].face}, cands;
  for (int i = 1; i < nf; i++)
    cands.push_back(face_col->face_data[i].face);
  return grow(refs, cands) ? 1 : 0;
}

int
red_CrackFaceNormals(OdcObject crk, gblFaceCollection *face_col)
{
  red_setmodel(GEO_MODEL);
  // The crack's main faces are the references and keep their direction. If the crack has none, no
  // candidate can attach.
  std::vector<Face *> refs = main_faces(crk), cands;
  const int nf = face_col ? face_col->num_faces : 0;
  for (int i = 0; i < nf; i++)
    cands.push_back(face_col->face_data[i].face);
  return grow(refs, cands) ? 1 : 0;
}

int
red_CrackCrackNormals(OdcObject new_crk, OdcObject old_crk)
{
  red_setmodel(GEO_MODEL);
  // The old crack leads and the new one is turned to follow it. The result is 1 even when some new
  // faces found no neighbour.
  std::vector<Face *> refs = main_faces(old_crk), cands = main_faces(new_crk);
  grow(refs, cands);
  return 1;
}
