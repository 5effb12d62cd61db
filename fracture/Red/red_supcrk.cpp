// Crack codes, crack numbers, mates and branch rings: a tear recorded on the geometry level,
// the codes of a whole crack derived from its topology there, and carried to the four levels
// below. Mates are linked one entity at a time with SET_MATE, codes entity by entity.

#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <cstddef>
#include <vector>

namespace {

// Sets one direction of a link only, so a pair takes two calls with the arguments swapped. A null
// mate is passed on as it is, which the branch cases below use. An entity that is null or has no
// attribute pointer is skipped silently.
void
mate_face(Face *f, Face *mate)
{
  if (f && f->a_ptr)
    sas_face(SET_MATE, go_arg(f->a_ptr), go_arg(mate), 0, 0);
}
void
mate_edge(Edge *e, Edge *mate)
{
  if (e && e->a_ptr)
    sas_edge(SET_MATE, go_arg(e->a_ptr), go_arg(mate), 0, 0);
}
void
mate_vert(Vertex *v, Vertex *mate)
{
  if (v && v->a_ptr)
    sas_vertex(SET_MATE, go_arg(v->a_ptr), go_arg(mate), 0, 0);
}

// A working list for the branch-ring collectors, which grow it with utl_realloc.
template <class T> struct MateList {
  T **list = nullptr;
  int n = 0;
  // The array comes from utl_calloc because the collectors may move it with utl_realloc. n starts
  // as the capacity and holds the number of members once collect has run. If the allocation fails,
  // n is 0 and later loops over the list do nothing.
  explicit MateList(int cap)
  {
    list = static_cast<T **>(utl_calloc(static_cast<std::size_t>(cap), sizeof(T *)));
    n = list ? cap : 0;
  }
  ~MateList()
  {
    utl_free(list);
  }
  MateList(const MateList &) = delete;
  MateList &operator=(const MateList &) = delete;
};

// m.n goes in as capacity and comes back as the member count. extra is an edge to be added to the
// ring, or null when only the existing ring is wanted.
void
collect(Edge *e, Edge *extra, MateList<Edge> &m)
{
  if (m.list)
    sas_EdgeGetBranchMates(e, extra, &m.n, &m.list);
}
void
collect(Vertex *v, Vertex *extra, MateList<Vertex> &m)
{
  if (m.list)
    sas_VtGetBranchMates(v, extra, &m.n, &m.list);
}

std::vector<Edge *>
edges_of_face(Face *f)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> el(static_cast<std::size_t>(n > 0 ? n : 0), nullptr);
  if (n > 0)
    red_g_eflist(f, el.data(), n);
  return el;
}

bool
in_list(Face *const *list, int n, const Face *f)
{
  for (int i = 0; i < n; i++)
    if (list[i] == f)
      return true;
  return false;
}

// The image one level down (lv the level of x) of a face, edge or vertex.
template <class T>
T *
image(int lv, Desc_type kind, T *x)
{
  return rh_child(lv, kind, x);
}

// The edge a pass of the face grouping starts from.
Edge *
start_edge(Face *f)
{
  // The flood that follows crosses its starting edge without looking at the edge's code, so an
  // edge that is neither branch nor front is preferred. If the loop has no such edge, the last one
  // walked is returned. A face without an edge loop gives null.
  Faceuse *fu = f ? f->ffu_ptr : nullptr;
  Loopuse *lu = fu ? fu->fulu_ptr : nullptr;
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return nullptr;
  Edgeuse *first = lu->dwn.lueu_ptr, *x = first, *last = first;
  int k = 0;
  do {
    const DCedge c = sas_GetDCedge(x->eue_ptr);
    if (c != eBranch && c != eFrntBdry)
      return x->eue_ptr;
    last = x;
    x = x->fwd.lueu_cw;
  } while (x && x != first && ++k < (1 << 20));
  return last->eue_ptr;
}

} // namespace

std::vector<Edge *>
rh_edges_at(Vertex *v)
{
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge *> all(static_cast<std::size_t>(n > 0 ? n : 0), nullptr);
  if (n > 0)
    red_g_evlist(v, all.data(), n);
  // An edge can be reported more than once at a vertex, for example when both its ends meet there.
  // Each is kept once, in order of first appearance, so that callers can count edges.
  std::vector<Edge *> out;
  for (Edge *e : all) {
    bool seen = false;
    for (Edge *x : out)
      seen = seen || x == e;
    if (e && !seen)
      out.push_back(e);
  }
  return out;
}

// ---- A tear recorded on the geometry level ----

void
red_SetGeoFaceCrkNum(Face *f, Face *newf, OdcObject crk)
{
  red_setmodel(GEO_MODEL);
  // f becomes the main side and newf the other side. Later passes pick faces by sMain, so each
  // torn pair is handled once, starting from f.
  sas_face(SET_CRK_SURF, go_arg(f->a_ptr), 0, 0, 0);
  sas_SetCrkGeoFace(f, crk);
  sas_SetCrkGeoFace(newf, crk);
  mate_face(f, newf);
  mate_face(newf, f);
  sas_SetDCface(f, fSurf);
  sas_SetDCface(newf, fSurf);
  sas_SetDSface(f, sMain);
  sas_SetDSface(newf, sOther);
}

void
red_SetGeoEdgeCrkNum(Edge *e, Edge *newe, OdcObject crk)
{
  red_setmodel(GEO_MODEL);
  // An edge that already has a mate or a ring is being torn again, so the pair becomes a branch.
  // The ring is gathered while the old links still stand. Then each member loses its single mate
  // and its side and is coded eBranch.
  if (sas_EdgeHasMate(e) || sas_EdgeHasBranchMate(e)) {
    MateList<Edge> m(4);
    collect(e, newe, m);
    sas_EdgeSetBranchMates(m.n, m.list);
    for (int i = 0; i < m.n; i++) {
      mate_edge(m.list[i], nullptr);
      sas_SetCrkGeoEdge(m.list[i], crk);
      sas_SetDSedge(m.list[i], sNot);
      sas_SetDCedge(m.list[i], eBranch);
    }
    return;
  }
  // On a first tear the two edges are linked as a pair and coded eSurf for now. Sides are not set
  // here: red_SetGeoEdgeCodes sets them later and changes the code to eOpenBdry where only one
  // crack face meets the edge.
  mate_edge(e, newe);
  mate_edge(newe, e);
  sas_SetCrkGeoEdge(e, crk);
  sas_SetCrkGeoEdge(newe, crk);
  sas_SetDCedge(e, eSurf);
  sas_SetDCedge(newe, eSurf);
}

void
red_SetGeoVtCrkNum(Vertex *v, Vertex *newv, OdcObject)
{
  red_setmodel(GEO_MODEL);
  // A first tear only links the two vertices. Their codes depend on the edges around them and wait
  // for red_SetGeoVertCodes. A repeated tear takes the branch path below and is coded at once.
  if (!sas_VtHasMate(v) && !sas_VtHasBranchMate(v)) {
    mate_vert(v, newv);
    mate_vert(newv, v);
    return;
  }
  MateList<Vertex> m(4);
  collect(v, newv, m);
  sas_VtSetBranchMates(m.n, m.list);
  for (int i = 0; i < m.n; i++) {
    mate_vert(m.list[i], nullptr);
    sas_SetDSvt(m.list[i], sNot);
    sas_SetDCvt(m.list[i], vBranch);
  }
}

// ---- Codes of one entity with its mates ----

void
red_GetVertexCrackCode(Vertex *v, OdcObject crk, DCvt *code)
{
  int open = 0, front = 0, branch = 0;
  for (Edge *e : rh_edges_at(v)) {
    if (!sas_EdgeIsPartOfCrkObj(e, crk))
      continue;
    const DCedge c = sas_GetDCedge(e);
    // The two sides of a mouth are separate edges with the same code. Counting only the main one
    // keeps a mouth edge from counting twice.
    if (c == eOpenBdry && sas_GetDSedge(e) == sMain)
      open++;
    else if (c == eFrntBdry)
      front++;
    else if (c == eBranch)
      branch++;
  }
  // The order of the tests decides. One open and one front edge give vMixedBdry even if a branch
  // edge is present too; a branch with a front gives vBranchBdry; three fronts give vMixedBdry but
  // two give vFrntBdry. With no counted edge the result is vSurf.
  if (open > 0 && front > 0)
    *code = vMixedBdry;
  else if (branch > 0 && front > 0)
    *code = vBranchBdry;
  else if (front > 2)
    *code = vMixedBdry;
  else if (branch > 0)
    *code = vBranch;
  else if (open > 0)
    *code = vOpenBdry;
  else if (front > 0)
    *code = vFrntBdry;
  else
    *code = vSurf;
}

void
red_SetVertexCodes(Vertex *v, int n, Vertex **mates, DCvt code)
{
  // With one mate, v takes the main side and the links are set both ways. With several, the list
  // is linked as a ring and no main side is chosen. With n of 0, mates is not read.
  if (n == 1) {
    sas_SetDSvt(v, sMain);
    sas_SetDSvt(mates[0], sOther);
    mate_vert(v, mates[0]);
    mate_vert(mates[0], v);
  } else if (n > 1) {
    sas_VtSetBranchMates(n, mates);
  }
  Vertex *mate = n >= 1 ? mates[0] : nullptr;
  switch (code) {
  case vSurf:
  case vOpenBdry:
  case vBranchBdry:
    sas_SetDCvt(v, code);
    if (mate)
      sas_SetDCvt(mate, code);
    break;
  case vFrntBdry:
  case vMixedBdry:
    sas_SetDCvt(v, code);
    break;
  // Only the listed vertices are coded here, so v gets the branch code only if it is itself in the
  // list.
  case vBranch:
    for (int i = 0; i < n; i++) {
      sas_SetDSvt(mates[i], sNot);
      sas_SetDCvt(mates[i], code);
    }
    break;
  default:
    break;
  }
}

void
red_SetEdgeCodes(Edge *e, int n, Edge **mates, DCedge code)
{
  if (n == 1) {
    sas_SetDSedge(e, sMain);
    sas_SetDSedge(mates[0], sOther);
    mate_edge(e, mates[0]);
    mate_edge(mates[0], e);
  } else if (n > 1) {
    sas_EdgeSetBranchMates(n, mates);
  }
  Edge *mate = n >= 1 ? mates[0] : nullptr;
  // Surface and mouth codes go to both edges of a pair, while a front code goes to e alone. For
  // eBranch the members of the list are coded and lose their side, as in the vertex version.
  switch (code) {
  case eSurf:
  case eOpenBdry:
    sas_SetDCedge(e, code);
    if (mate)
      sas_SetDCedge(mate, code);
    break;
  case eFrntBdry:
    sas_SetDCedge(e, code);
    break;
  case eBranch:
    for (int i = 0; i < n; i++) {
      sas_SetDSedge(mates[i], sNot);
      sas_SetDCedge(mates[i], code);
    }
    break;
  default:
    break;
  }
}

void
red_SetFaceCodes(Face *f, Face *mate)
{
  // A null mate is allowed: the face is then coded as main side without a link.
  if (mate) {
    mate_face(f, mate);
    mate_face(mate, f);
  }
  sas_SetDSface(f, sMain);
  sas_SetDCface(f, fSurf);
  if (mate) {
    sas_SetDSface(mate, sOther);
    sas_SetDCface(mate, fSurf);
  }
}

// ---- Codes of a crack derived on the geometry level ----

void
red_SetGeoVertCodes(OdcObject crk, Vertex *v)
{
  DCvt code = vNot;
  // The code is read from the codes and sides of the edges at v, so the edges must be coded first.
  // Both vertices of a pair get the same code. A vertex in a branch ring is left alone, since it
  // was coded when the ring was made.
  red_GetVertexCrackCode(v, crk, &code);
  if (sas_VtHasMate(v)) {
    Vertex *mate = sas_GetMateVt(v);
    sas_SetDCvt(v, code);
    sas_SetDCvt(mate, code);
    sas_SetDSvt(v, sMain);
    sas_SetDSvt(mate, sOther);
  } else if (!sas_VtHasBranchMate(v)) {
    sas_SetDCvt(v, code);
  }
}

void
red_CrkFaceAdjToEdge(Edge *e, int *count)
{
  // Counting stops at two, so the result is 0, 1 or 2. Faces of any crack count, not only those of
  // one crack object.
  int n = 0;
  for (Face *f : rh_faces_around(e)) {
    if (sas_FaceIsPartOfCrk(f) && ++n == 2)
      break;
  }
  *count = n;
}

void
red_SetGeoEdgeCodes(Edge *e, Edge *mate)
{
  sas_SetDSedge(e, sMain);
  sas_SetDSedge(mate, sOther);
  int n = 0;
  red_CrkFaceAdjToEdge(e, &n);
  // Two crack faces at e mean the crack continues across it, one means it ends there as a mouth.
  // With none, the sides are still set but the earlier code stays.
  const DCedge code = n == 2 ? eSurf : n == 1 ? eOpenBdry : eNot;
  if (code != eNot) {
    sas_SetDCedge(e, code);
    sas_SetDCedge(mate, code);
  }
}

void
red_SetGeoFaceCodes(int n, Face **faces)
{
  for (int i = 0; i < n; i++) {
    Face *f = faces[i];
    sas_SetDSface(f, sMain);
    if (sas_FaceHasMate(f))
      sas_SetDSface(sas_GetMateFace(f), sOther);
    // Edges in a branch ring have no single mate after the tear and are passed over, so they keep
    // eBranch.
    for (Edge *e : edges_of_face(f))
      if (sas_EdgeHasMate(e))
        red_SetGeoEdgeCodes(e, sas_GetMateEdge(e));
  }
}

void
red_GetAdjGeoCrkFaces(Edge *e, int n, Face **faces, Face **group, int *n_group)
{
  // A work list in place of the recursion: edges still to be flooded from.
  std::vector<Edge *> todo{e};
  // The caller sets *n_group beforehand and gives group room for n faces. A face joins only once,
  // which bounds the work. The flood goes on only through eSurf edges, so branches, fronts and
  // mouths separate the groups.
  while (!todo.empty()) {
    Edge *x = todo.back();
    todo.pop_back();
    for (Face *f : rh_faces_around(x)) {
      if (!in_list(faces, n, f) || in_list(group, *n_group, f))
        continue;
      group[(*n_group)++] = f;
      for (Edge *y : edges_of_face(f))
        if (y != x && sas_GetDCedge(y) == eSurf)
          todo.push_back(y);
    }
  }
}

void
red_SetAdjGeoFaceCrkCodes(int n, Face **faces, OdcObject crk)
{
  std::vector<std::vector<Face *>> groups;
  int rest = n;
  while (rest > 0) {
    // Each pass takes one connected group out of the remaining faces. With five faces of which
    // three hang together, the first pass leaves rest at 2 and the second starts from those two.
    // The caller's array is overwritten on the way.
    std::vector<Face *> group(static_cast<std::size_t>(rest), nullptr);
    int ng = 0;
    Edge *e = start_edge(faces[0]);
    if (e)
      red_GetAdjGeoCrkFaces(e, rest, faces, group.data(), &ng);
    // The starting face is put in the group even when the flood did not reach it. Every pass
    // therefore removes at least one face and the loop ends.
    if (!in_list(group.data(), ng, faces[0]))
      group[static_cast<std::size_t>(ng++)] = faces[0];
    // The faces left over move to the front, in their order, for the next pass.
    int k = 0;
    for (int i = 0; i < rest; i++)
      if (!in_list(group.data(), ng, faces[i]))
        faces[k++] = faces[i];
    group.resize(static_cast<std::size_t>(ng));
    groups.push_back(group);
    rest = k;
  }
  // Coding waits until all groups are formed, because the flood reads the edge codes that this
  // step rewrites.
  for (std::vector<Face *> &g : groups)
    red_SetGeoFaceCodes(static_cast<int>(g.size()), g.data());
  // Vertices come last, since their codes are derived from the finished edge codes. Front edges
  // are admitted whatever their side is.
  for (Edge *e : rh_edges(GEO)) {
    if (!sas_EdgeIsPartOfCrkObj(e, crk))
      continue;
    if (sas_GetDSedge(e) != sMain && sas_GetDCedge(e) != eFrntBdry)
      continue;
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    red_SetGeoVertCodes(crk, v1);
    red_SetGeoVertCodes(crk, v2);
  }
}

void
red_GetsMainCrkObjGeoFaces(int *count, Face ***list, OdcObject crk)
{
  // *count is the capacity on entry and the number of faces on return. The array may move as it
  // grows, so the caller must use and free the pointer handed back. Starting from 5, the sixth
  // face raises the capacity to 10.
  int cap = *count, n = 0;
  for (Face *f : rh_faces(GEO)) {
    if (sas_GetDSface(f) != sMain || !sas_FaceIsPartOfCrkObj(f, crk))
      continue;
    if (n == cap) {
      cap += 5;
      *list =
          static_cast<Face **>(utl_realloc(*list, static_cast<std::size_t>(cap) * sizeof(Face *)));
    }
    (*list)[n++] = f;
  }
  *count = n;
}

// ---- Codes carried down the levels ----

void
red_SetHierFaceCodes(OdcObject crk)
{
  red_setmodel(GEO_MODEL);
  for (Face *f : rh_faces(GEO)) {
    if (sas_GetDSface(f) != sMain || !sas_FaceIsPartOfCrkObj(f, crk))
      continue;
    Face *x = f, *mate = sas_GetMateFace(f);
    // Each step asks for the images of level lv and writes on lv + 1, so the geometry codes are
    // not touched. A missing face image ends the descent, while a missing mate image only leaves
    // the face coded alone.
    for (int lv = GEO; lv < MSH; lv++) {
      x = image(lv, FACE, x);
      mate = mate ? image(lv, FACE, mate) : nullptr;
      if (!x)
        break;
      rh_level(lv + 1);
      red_SetFaceCodes(x, mate);
    }
    red_setmodel(GEO_MODEL);
  }
}

void
red_SetHierEdgeCodes(OdcObject crk)
{
  red_setmodel(GEO_MODEL);
  for (Edge *e : rh_edges(GEO)) {
    if (!sas_EdgeIsPartOfCrkObj(e, crk))
      continue;
    const DCedge code = sas_GetDCedge(e);
    // Each set is handled from one representative: the main side of a pair, a front edge, or the
    // first member of a branch ring.
    if (sas_GetDSedge(e) != sMain && code != eFrntBdry && !sas_EdgeIsFirstBranch(e))
      continue;
    std::vector<Edge *> mates;
    if (sas_EdgeHasMate(e)) {
      mates.push_back(sas_GetMateEdge(e));
    } else if (sas_EdgeHasBranchMate(e)) {
      MateList<Edge> m(4);
      collect(e, nullptr, m);
      mates.assign(m.list, m.list + m.n);
    }
    Edge *x = e;
    for (int lv = GEO; lv < MSH; lv++) {
      x = image(lv, EDGE, x);
      // If any image in the set is missing, the descent stops for the whole set, so no partial
      // pair or ring is linked on a lower level. The mates are replaced by their images in place,
      // ready for the next step.
      bool whole = x != nullptr;
      for (Edge *&m : mates) {
        m = image(lv, EDGE, m);
        whole = whole && m;
      }
      if (!whole)
        break;
      rh_level(lv + 1);
      red_SetEdgeCodes(x, static_cast<int>(mates.size()), mates.data(), code);
    }
    red_setmodel(GEO_MODEL);
  }
}

void
red_SetHierVertexCodes(OdcObject crk)
{
  red_setmodel(GEO_MODEL);
  for (Vertex *v : rh_verts(GEO)) {
    if (!sas_VtIsPartOfCrkObj(v, crk))
      continue;
    const DCvt code = sas_GetDCvt(v);
    // The choice follows that for edges, but vMixedBdry is admitted as well as vFrntBdry, whatever
    // the side.
    if (sas_GetDSvt(v) != sMain && code != vFrntBdry && code != vMixedBdry &&
        !sas_VtIsFirstBranch(v))
      continue;
    std::vector<Vertex *> mates;
    if (sas_VtHasMate(v)) {
      mates.push_back(sas_GetMateVt(v));
    } else if (sas_VtHasBranchMate(v)) {
      MateList<Vertex> m(4);
      collect(v, nullptr, m);
      mates.assign(m.list, m.list + m.n);
    }
    Vertex *x = v;
    for (int lv = GEO; lv < MSH; lv++) {
      x = image(lv, VERTEX, x);
      bool whole = x != nullptr;
      for (Vertex *&m : mates) {
        m = image(lv, VERTEX, m);
        whole = whole && m;
      }
      if (!whole)
        break;
      rh_level(lv + 1);
      red_SetVertexCodes(x, static_cast<int>(mates.size()), mates.data(), code);
    }
    red_setmodel(GEO_MODEL);
  }
}

void
red_SetGeoHeirVertCode(Vertex *v, Vertex *mate, DCvt code)
{
  Vertex *x = v, *m = mate;
  // Unlike the passes above, this one codes the geometry pair itself before going down. It ends
  // after MSH, or as soon as either image is missing.
  for (int lv = GEO; x && m; lv++) {
    Vertex *ml[1] = {m};
    red_SetVertexCodes(x, 1, ml, code);
    if (lv == MSH)
      break;
    x = image(lv, VERTEX, x);
    m = image(lv, VERTEX, m);
  }
}

int
red_SetAllCrackCodes(OdcObject crk)
{
  red_setmodel(GEO_MODEL);
  int n = 5;
  Face **faces = static_cast<Face **>(utl_calloc(static_cast<std::size_t>(n), sizeof(Face *)));
  // n must match the allocated size on entry, because it is taken as the capacity. The geometry
  // codes have to be complete before the three passes below, which copy them to the lower levels.
  // Without main faces the derivation is skipped and the passes still run.
  red_GetsMainCrkObjGeoFaces(&n, &faces, crk);
  if (n > 0)
    red_SetAdjGeoFaceCrkCodes(n, faces, crk);
  utl_free(faces);
  red_SetHierFaceCodes(crk);
  red_SetHierEdgeCodes(crk);
  red_SetHierVertexCodes(crk);
  return 1;
}
