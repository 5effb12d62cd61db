// Three-dimensional cracks torn from collected faces: a new crack, a new crack whose faces
// branch at an edge, a front propagated over the faces, a branch segment added to a crack, and
// the refused merge of two cracks.
#include "Gbl/gbl_crkncl.h"

#include "CrkObj/crk_threed.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_int.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

using gbl_crk::arg;
using gbl_crk::hook;
using gbl_crk::send;

constexpr int kThreeDType = 1;

void
say(const char *shown, const char *echoed)
{
  if (shown)
    hook(Info, shown);
  if (echoed)
    utl_echo_printf("%s\n", echoed);
}

std::vector<Face *>
faces_on_edge(Edge *e)
{
  const int n = red_g_nfe_unique(e);
  std::vector<Face *> f(size_t(n > 0 ? n : 0), nullptr);
  if (n > 0)
    red_g_f_on_e(e, f.data(), n);
  return f;
}

std::vector<Edge *>
edges_of_face(Face *f)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> e(size_t(n > 0 ? n : 0), nullptr);
  if (n > 0)
    red_g_eflist(f, e.data(), n);
  return e;
}

std::unordered_set<Face *>
face_set(const gblFaceCollection *col)
{
  std::unordered_set<Face *> s;
  for (int i = 0; col && i < col->num_faces; i++)
    if (col->face_data[i].face)
      s.insert(col->face_data[i].face);
  return s;
}

// Collected faces around the edge.
int
collected_around(Edge *e, const std::unordered_set<Face *> &collected)
{
  int n = 0;
  for (Face *f : faces_on_edge(e))
    n += collected.count(f) ? 1 : 0;
  return n;
}

// The distinct edges of the collected faces.
std::vector<Edge *>
edges_of_collection(gblFaceCollection *col)
{
  int n = 0;
  if (!red_GetNumEdgesOnFaces(col, &n) || n <= 0)
    return {};
  std::vector<Edge *> e(size_t(n), nullptr);
  if (!red_GetAllEdgesOnFaces(col, n, e.data()))
    return {};
  return e;
}

// A face the kernel can tear: both its sides bound regions of the model (a face of the model's
// boundary has the free region on one side).
bool
tearable(Face *f)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  return m && r1 && r2 && r1 != m->mr_ptr && r2 != m->mr_ptr;
}

// One face as a collection of its own, for a tear.
int
tear_one(OdcObject crk, Face *f)
{
  FaceData d{f, GEO};
  gblFaceCollection one{1, &d};
  return send(crk, "tearMoreFaces", arg(&one), 1) ? 1 : 0;
}

} // namespace

int
gbl_ncl_3Dcrk(gblFaceCollection *col)
{
  if (!col || col->num_faces <= 0 || !col->face_data)
    return 0;
  GblKeepLevel level;
  red_setmodel(GEO_MODEL);
  for (int i = 0; i < col->num_faces; i++)
    if (!col->face_data[i].face || sas_FaceIsPartOfCrk(col->face_data[i].face)) {
      say(nullptr, "A collected face is already part of a crack surface.");
      return 0;
    }
  std::vector<Edge *> edges = edges_of_collection(col);
  std::vector<OdcObject> cracks;
  int side_edges = 0;
  bool any_crack_edge = false;
  for (Edge *e : edges) {
    if (!sas_EdgeIsPartOfCrk(e))
      continue;
    any_crack_edge = true;
    const DCedge cat = sas_GetDCedge(e);
    if (cat == eSurf || cat == eOpenBdry || cat == eBranch)
      side_edges++;
    OdcObject crk = 0;
    if (sas_GetCrkGeoEdge(e, &crk) && crk &&
        std::find(cracks.begin(), cracks.end(), crk) == cracks.end())
      cracks.push_back(crk);
  }
  if (any_crack_edge && !cracks.empty()) {
    if (cracks.size() >= 2) {
      say("Merging cracks", "Merging cracks");
      return gbl_merge_3Dcrk();
    }
    if (side_edges == 0) {
      say("Propagating crack front", "Propagating crack front");
      return gbl_prop_3Dcrk(cracks[0], col);
    }
    say("New branch crack segment", "New branch crack segment");
    return gbl_prop_branch_crk(cracks[0], col);
  }
  const std::unordered_set<Face *> collected = face_set(col);
  for (Edge *e : edges)
    if (collected_around(e, collected) > 2) {
      say("New branching crack", "New branching crack!");
      return gbl_new_branch_crk(col, int(edges.size()), edges.data());
    }
  return gbl_new_3Dcrk(col);
}

int
gbl_new_3Dcrk(gblFaceCollection *col)
{
  if (!col || col->num_faces <= 0)
    return 0;
  GblKeepLevel level;
  red_setmodel(GEO_MODEL);
  if (!red_ChkFaceNormals(col)) {
    say("Collected faces not all adjacent", "gbl_new_3Dcrk: Collected faces not all adjacent.");
    return 0;
  }
  const OdcObject crk =
      OdcObject(OdcSendFactoryMsg(ThreeDCrkClass, "new", kThreeDType, 0, 0, 0, 0));
  if (!crk)
    return 0;
  const int r = send(crk, "initiate", arg(col)) ? 1 : 0;
  if (send(crk, "isCrackValid") == 0)
    send(crk, "free");
  if (r)
    UpdateCrackDisplay();
  gbl_update_homog_data();
  return r;
}

int
gbl_prop_3Dcrk(OdcObject crk, gblFaceCollection *col)
{
  GblKeepLevel level;
  red_setmodel(GEO_MODEL);
  if (!red_CrackFaceNormals(crk, col)) {
    say("Collected faces not all adjacent", "gbl_prop_3Dcrk: Collected faces not all adjacent.");
    return 0;
  }
  const int r = send(crk, "tearMoreFaces", arg(col), 0) ? 1 : 0;
  if (r)
    UpdateCrackDisplay();
  gbl_update_homog_data();
  return r;
}

int
gbl_prop_branch_crk(OdcObject crk, gblFaceCollection *col)
{
  GblKeepLevel level;
  red_setmodel(GEO_MODEL);
  if (!red_ChkFaceNormals(col)) {
    say("Collected faces not all adjacent",
        "gbl_prop_branch_crk: Collected faces not all adjacent.");
    return 0;
  }
  for (int i = 0; i < col->num_faces; i++)
    if (!tear_one(crk, col->face_data[i].face))
      break;
  UpdateCrackDisplay();
  gbl_update_homog_data();
  return 1;
}

int
gbl_merge_3Dcrk(void)
{
  say("Cannot merge crack objects yet", "Cannot merge crack objects yet");
  return 0;
}

void
gbl_GetAdjBranchFaces(
    Face *face, gblFaceCollection *col, Edge **branch_edges, int n_branch, Face ***list, int *n)
{
  if (!face || !list || !n)
    return;
  const std::unordered_set<Face *> collected = face_set(col);
  const std::unordered_set<Edge *> branch(branch_edges,
                                          branch_edges + (n_branch > 0 ? n_branch : 0));
  std::unordered_set<Face *> in_list(*list, *list + *n);
  // Depth first over an explicit stack: a segment may hold any number of faces.
  std::vector<Face *> added;
  std::vector<Face *> stack{face};
  while (!stack.empty()) {
    Face *f = stack.back();
    stack.pop_back();
    if (!in_list.insert(f).second)
      continue;
    added.push_back(f);
    std::vector<Edge *> edges = edges_of_face(f);
    // Pushed in reverse, so the first edge's faces are walked first.
    for (auto e = edges.rbegin(); e != edges.rend(); ++e) {
      if (branch.count(*e))
        continue;
      std::vector<Face *> around = faces_on_edge(*e);
      for (auto g = around.rbegin(); g != around.rend(); ++g)
        if (*g != f && collected.count(*g) && !in_list.count(*g))
          stack.push_back(*g);
    }
  }
  if (added.empty())
    return;
  // The list keeps one spare slot beyond its count.
  *list =
      static_cast<Face **>(utl_realloc(*list, sizeof(Face *) * (size_t(*n) + added.size() + 1)));
  for (Face *f : added)
    (*list)[(*n)++] = f;
}

int
gbl_new_branch_crk(gblFaceCollection *col, int n_edges, Edge **edges)
{
  if (!col || col->num_faces <= 0 || n_edges <= 0 || !edges)
    return 0;
  GblKeepLevel level;
  red_setmodel(GEO_MODEL);
  const OdcObject crk =
      OdcObject(OdcSendFactoryMsg(ThreeDCrkClass, "new", kThreeDType, 0, 0, 0, 0));
  if (!crk)
    return 0;
  auto fail = [crk]() {
    send(crk, "free");
    return 0;
  };
  // The collector's record is read only: the faces still to place are a copy of it.
  std::vector<FaceData> rest(col->face_data, col->face_data + col->num_faces);
  gblFaceCollection remaining{col->num_faces, rest.data()};
  const std::unordered_set<Face *> collected = face_set(col);
  std::vector<Edge *> branch;
  for (int i = 0; i < n_edges; i++)
    if (edges[i] && collected_around(edges[i], collected) > 2)
      branch.push_back(edges[i]);

  std::vector<std::vector<FaceData>> segments;
  for (Edge *e : branch)
    for (Face *start : faces_on_edge(e)) {
      // A segment starts only from a collected face that no earlier segment holds.
      if (!face_set(&remaining).count(start))
        continue;
      Face **list = nullptr;
      int n = 0;
      gbl_GetAdjBranchFaces(start, &remaining, branch.data(), int(branch.size()), &list, &n);
      std::vector<FaceData> seg;
      const std::unordered_set<Face *> held(list, list + n);
      for (int k = 0; k < n; k++)
        seg.push_back(FaceData{list[k], GEO});
      utl_free(list);
      for (FaceData &d : rest)
        if (held.count(d.face))
          d.face = nullptr;
      segments.push_back(std::move(seg));
    }
  for (const FaceData &d : rest)
    if (d.face) {
      say(nullptr, "Face does not belong to a single branch segment of the crack.");
      return fail();
    }
  // The faces are torn one at a time and a torn face is not joined again, so a face the kernel
  // would refuse fails the command before anything is torn or turned: the model stays as it
  // was.
  for (const std::vector<FaceData> &seg : segments)
    for (const FaceData &d : seg)
      if (!tearable(d.face)) {
        say("Crack faces must lie inside the model",
            "gbl_new_branch_crk: A collected face lies on the model's boundary.");
        return fail();
      }
  for (std::vector<FaceData> &seg : segments) {
    gblFaceCollection sc{int(seg.size()), seg.data()};
    if (!red_ChkFaceNormals(&sc)) {
      say("Collected faces not all adjacent",
          "gbl_new_branch_crk: Collected faces not all adjacent.");
      return fail();
    }
  }
  if (segments.empty() || segments[0].empty())
    return fail();
  {
    gblFaceCollection first{1, segments[0].data()};
    if (!send(crk, "initiate", arg(&first)))
      return fail();
  }
  bool first_face = true;
  for (const std::vector<FaceData> &seg : segments)
    for (const FaceData &d : seg) {
      if (first_face) {
        first_face = false;
        continue;
      }
      // Every face was found tearable above; a tear the kernel still refuses keeps what was
      // torn before it, and the command fails.
      if (!tear_one(crk, d.face))
        return 0;
    }
  UpdateCrackDisplay();
  gbl_update_homog_data();
  return 1;
}
