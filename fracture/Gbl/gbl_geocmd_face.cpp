// The geometry page's face commands, the deletion of a crack by one of its front edges and the
// geometric information queries; also the geometry services no option binds: tearing,
// reversal, the display of a face's coordinate system and the regions' bounding boxes.
#include "Gbl/gbl_geopage.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_geoadd.h"
#include "Gbl/gbl_group.h"
#include "Gbl/gbl_int.h"
#include "Gsw/gsw_DspFunc.h"
#include "Gsw/gsw_tdg.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_hedit.h"
#include "Red/red_locate.h"
#include "Red/red_mrggf.h"
#include "Red/red_nmanif.h"
#include "Red/red_orient.h"
#include "Red/red_tearhier.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

namespace {

void
update_face_display()
{
  red_setmodel(GEO_MODEL);
  gbl_display_refresh(GEO);
  gbl_geo_state_update();
}

bool
alive(const Face *f)
{
  return f && f->cnt > 0;
}

// Whether the edge is one of the geometry level's edges now (the GEO model left current).
bool
geo_edge_in_model(const Edge *e)
{
  red_setmodel(GEO_MODEL);
  // The deletion test comes first; an edge that passes it is still looked for in the list, because
  // its descriptor may be in use on another level.
  if (!e || red_chk_deldesc(reinterpret_cast<Gendesc *>(const_cast<Edge *>(e))))
    return false;
  bool found = false;
  // The list is walked as a ring: it ends when NEXT comes back to the first edge, or on null. An
  // empty model gives null at once and the answer false.
  for (auto *x = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE)), *first = x; x && !found;) {
    found = x == e;
    x = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (x == first)
      break;
  }
  return found;
}

void
remove_faces_from_groups(std::vector<FaceData> &gone)
{
  if (gone.empty())
    return;
  gblFaceCollection c{static_cast<int>(gone.size()), gone.data()};
  gbl_group_del_gf(&c);
  red_setmodel(GEO_MODEL);
}

// ---- The information box ----

/// One line formatted into a string of its own length, however long the numbers are.
std::string
line(const char *format, ...)
{
  va_list ap;
  va_start(ap, format);
  // Formatting uses up an argument list, so the second pass needs its own copy, taken before the
  // first one runs.
  va_list again;
  va_copy(again, ap);
  // This pass writes nothing and returns the length needed. A negative result, meaning a format
  // error, leaves the string empty.
  const int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  std::string out;
  if (n > 0) {
    // One extra character makes room for the terminating null, which is cut off again afterwards:
    // a text of 12 characters is formatted into 13 and trimmed to 12.
    out.resize(size_t(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(size_t(n));
  }
  va_end(again);
  return out;
}

int
show(const std::vector<std::string> &lines)
{
  std::vector<const char *> texts;
  // The pointers refer to the strings in lines, which outlive the blocking message. The null added
  // after the loop ends the list.
  for (const std::string &l : lines)
    texts.push_back(l.c_str());
  texts.push_back(nullptr);
  DgbBlockingMessage(texts.data(), nullptr);
  // The constant 1 lets the queries return the box directly as their result.
  return 1;
}

GeoPoint
xyz(float x, float y, float z)
{
  return GeoPoint{x, y, z};
}

int
distance_box(GeoPoint a, GeoPoint b)
{
  return show({line("First point is at %f, %f, %f\n", double(a.x), double(a.y), double(a.z)),
               line("Second point is at %f, %f, %f\n", double(b.x), double(b.y), double(b.z)),
               line("Distance between points is %f\n", double(GeoDist(&a, &b)))});
}

// ---- The face-system display ----

TdgSegment gf_segment = nullptr;
// Handle of the finish registration that goes with gf_segment: filled by SetupFinish in
// gbl_norm_gf and null while nothing is registered.
void *finish_gf_segment = nullptr;

void
OffGfSegment(void *)
{
  // Serves both as the finish callback and as a direct call before a new drawing, hence the unused
  // argument and the tests for null. Without a display context the segment is merely forgotten.
  if (gf_segment && ctx) {
    TdgOffSegment(ctx, gf_segment);
    TdgFreeSegment(ctx, gf_segment);
  }
  gf_segment = nullptr;
  if (finish_gf_segment)
    CancelFinish(&finish_gf_segment);
  finish_gf_segment = nullptr;
}

} // namespace

// ---- Faces ----

int
gbl_add_gf(IntrFcBdyDsc *facedata)
{
  if (!facedata)
    return 0;
  red_setmodel(GEO_MODEL);
  Face *f = nullptr;
  if (GblAddNewFace(facedata, &f, 0) != 1)
    return 0;
  update_face_display();
  return 1;
}

int
gbl_create_gf(CreateFaceDsc *faceDSC)
{
  if (!faceDSC)
    return 0;
  red_setmodel(GEO_MODEL);
  Face *f = nullptr;
  return GblCreateNewFace(faceDSC, &f, 0);
}

int
gbl_create_gf_ext(CreateFaceDsc *faceDSC)
{
  if (!faceDSC)
    return 0;
  red_setmodel(GEO_MODEL);
  Face *f = nullptr;
  // The 1 asks for a face on the outside of the solid; apart from it the call is that of
  // gbl_create_gf.
  return GblCreateNewFace(faceDSC, &f, 1);
}

int
gbl_del_gf(gblFaceCollection *faces)
{
  if (!faces || !faces->face_data)
    return 0;
  red_setmodel(GEO_MODEL);
  int ok = 1;
  std::vector<FaceData> gone;
  for (int i = 0; i < faces->num_faces; i++) {
    FaceData one = faces->face_data[i];
    if (!one.face)
      continue;
    if (!alive(one.face)) {
      // An earlier deletion took this face along. It is not deleted again, but it must still leave
      // the groups.
      gone.push_back(one);
      continue;
    }
    const int done = red_d_gintf(one.face);
    red_setmodel(GEO_MODEL);
    if (done != 1) {
      gbl_info("A face could not be deleted. ");
      ok = 0;
      // One refusal makes the result 0, yet the remaining faces are still tried.
      continue;
    }
    gone.push_back(one);
  }
  remove_faces_from_groups(gone);
  update_face_display();
  return ok;
}

int
gbl_del_gfr(gblFaceCollection *faces)
{
  if (!faces || !faces->face_data)
    return 0;
  red_setmodel(GEO_MODEL);
  std::vector<FaceData> kept;
  std::vector<void *> surfaces;
  for (int i = 0; i < faces->num_faces; i++) {
    FaceData one = faces->face_data[i];
    // Faces of a crack are passed over without a message and do not affect the result.
    if (!one.face || sas_FaceIsPartOfCrk(one.face))
      continue;
    // One face per surface is kept, because deleting a surface takes its other faces with it and a
    // second call would then work on a face already gone. Faces F1 and F2 on one surface and F3 on
    // another leave F1 and F3.
    void *desc = gbl_face_desc(one.face);
    bool seen = false;
    for (void *s : surfaces)
      seen = seen || s == desc;
    if (seen)
      continue;
    surfaces.push_back(desc);
    kept.push_back(one);
  }
  int ok = 1;
  std::vector<FaceData> gone;
  for (FaceData &one : kept) {
    if (red_d_gf(one.face) != 1) {
      red_setmodel(GEO_MODEL);
      gbl_info("A face could not be deleted. ");
      ok = 0;
      // Unlike gbl_del_gf, the first refusal ends the loop. What was deleted before it is still
      // taken out of the groups below.
      break;
    }
    red_setmodel(GEO_MODEL);
    gone.push_back(one);
  }
  // The other faces of a deleted surface went with it; crack faces and faces of a refused
  // surface stay, and so does their group membership.
  for (int i = 0; i < faces->num_faces; i++) {
    const FaceData &one = faces->face_data[i];
    if (one.face && !alive(one.face)) {
      // A face already recorded by the loop above must not enter the list a second time.
      bool listed = false;
      for (const FaceData &g : gone)
        listed = listed || g.face == one.face;
      if (!listed)
        gone.push_back(one);
    }
  }
  remove_faces_from_groups(gone);
  update_face_display();
  return ok;
}

int
gbl_mrg_gf(EdgPnt *edge_pt)
{
  if (!edge_pt || !edge_pt->edge)
    return 0;
  red_setmodel(GEO_MODEL);
  Edge *e = edge_pt->edge;
  // An edge that belongs to a crack is refused before anything is changed.
  if (sas_GetDSedge(e) != sNot) {
    gbl_info("Delete crack before merging faces");
    utl_echo_printf("gbl_mrg_gf: Delete crack before merging faces.\n");
    return 0;
  }
  // The faces at the edge are counted without repeats, so an edge with the same face on both sides
  // counts one and is refused, as is one where three faces meet.
  if (red_g_nfe_unique(e) != 2) {
    gbl_info("Can only merge two faces");
    utl_echo_printf("gbl_mrg_gf: Can only merge two geometry faces.\n");
    return 0;
  }
  Face *deleted = nullptr;
  if (red_mrg_gf(e, &deleted) != 1) {
    // The GEO model is made current again on the failure path as well, so the caller finds the
    // same model whatever the outcome.
    red_setmodel(GEO_MODEL);
    gbl_info("Failed to merge faces");
    utl_echo_printf("gbl_mrg_gf: Failed to merge geometry faces.\n");
    return 0;
  }
  red_setmodel(GEO_MODEL);
  if (deleted) {
    std::vector<FaceData> gone{FaceData{deleted, GEO}};
    remove_faces_from_groups(gone);
  }
  update_face_display();
  return 1;
}

int
gbl_del_crk(EdgPnt *edge_pt)
{
  if (!edge_pt || !edge_pt->edge)
    return 0;
  red_setmodel(GEO_MODEL);
  Edge *e = edge_pt->edge;
  const DCedge kind = sas_GetDCedge(e);
  OdcObject crk = 0;
  // Only a front or opening boundary edge that leads to a crack object is accepted; any other edge
  // returns 0 without a message.
  if ((kind != eFrntBdry && kind != eOpenBdry) || !sas_GetCrkGeoEdge(e, &crk) || !crk)
    return 0;
  // The crack's entities, each to leave every group one at a time.
  std::vector<FaceData> fs;
  std::vector<EdgeData> es;
  std::vector<VtData> vs;
  // Faces, edges and vertices are gathered before the message is sent, because afterwards the
  // crack can no longer be asked what belonged to it.
  for (auto *f = reinterpret_cast<Face *>(red_g_b(FIRST, FACE)), *first = f; f;) {
    if (sas_FaceIsPartOfCrkObj(f, crk))
      fs.push_back(FaceData{f, GEO});
    f = reinterpret_cast<Face *>(red_g_b(NEXT, FACE));
    if (f == first)
      break;
  }
  for (auto *x = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE)), *first = x; x;) {
    if (sas_EdgeIsPartOfCrkObj(x, crk))
      es.push_back(EdgeData{x, GEO});
    x = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (x == first)
      break;
  }
  for (auto *v = reinterpret_cast<Vertex *>(red_g_b(FIRST, VERTEX)), *first = v; v;) {
    if (sas_VtIsPartOfCrkObj(v, crk))
      vs.push_back(VtData{v, GEO});
    v = reinterpret_cast<Vertex *>(red_g_b(NEXT, VERTEX));
    if (v == first)
      break;
  }
  red_setmodel(GEO_MODEL);
  // The crack object does the deletion itself, with the picked edge as argument. An answer of 0
  // means that it did not go, and the groups are then left as they are.
  const OdcReturnVal answer =
      OdcSendMsg(crk, "deleteCrack", reinterpret_cast<OdcArg>(e), 0, 0, 0, 0, 0);
  red_setmodel(GEO_MODEL);
  if (!answer)
    return 0;
  // Only a crack that went leaves the groups (its entities were listed while they lived).
  for (FaceData &f : fs) {
    gblFaceCollection c{1, &f};
    gbl_group_del_gf(&c);
  }
  for (EdgeData &x : es) {
    gblEdgeCollection c{1, &x};
    gbl_group_del_ge(&c);
  }
  for (VtData &v : vs) {
    gblVtCollection c{1, &v};
    gbl_group_del_gv(&c);
  }
  red_setmodel(GEO_MODEL);
  UpdateCrackDisplay();
  return 1;
}

// ---- Geometric information ----

int
gbl_geo_info_vt_coord(VtxPnt *vt)
{
  if (!vt)
    return 0;
  return show({"Vertex coordinates are:\n",
               line("%f, %f, %f\n", double(vt->x), double(vt->y), double(vt->z))});
}

int
gbl_geo_info_vt_dist(VtxPnt *vt0, VtxPnt *vt1)
{
  if (!vt0 || !vt1)
    return 0;
  return distance_box(xyz(vt0->x, vt0->y, vt0->z), xyz(vt1->x, vt1->y, vt1->z));
}

int
gbl_geo_info_surfpt_coord(Map_pnt *pt)
{
  if (!pt)
    return 0;
  return show({"Surface point coordinates are:\n",
               line("%f, %f, %f\n", double(pt->x), double(pt->y), double(pt->z))});
}

int
gbl_geo_info_surfpt_dist(Map_pnt *pt0, Map_pnt *pt1)
{
  if (!pt0 || !pt1)
    return 0;
  return distance_box(xyz(pt0->x, pt0->y, pt0->z), xyz(pt1->x, pt1->y, pt1->z));
}

int
gbl_geo_info_edges_angle(EdgPnt *e0, EdgPnt *e1)
{
  if (!e0 || !e1 || !e0->edge || !e1->edge)
    return 0;
  Vertex *a0 = nullptr, *a1 = nullptr, *b0 = nullptr, *b1 = nullptr;
  red_g_ve(e0->edge, &a0, &a1);
  red_g_ve(e1->edge, &b0, &b1);
  Vertex *pivot = nullptr, *arm0 = nullptr, *arm1 = nullptr;
  // The shared vertex becomes the pivot and the other end of each edge an arm. For edges A-B and
  // C-A, a0 equals b1, so the pivot is A and the arms are B and C. If the edges share both ends,
  // the first end of e0 is the pivot.
  if (a0 && (a0 == b0 || a0 == b1)) {
    pivot = a0;
    arm0 = a1;
    arm1 = a0 == b0 ? b1 : b0;
  } else if (a1 && (a1 == b0 || a1 == b1)) {
    pivot = a1;
    arm0 = a0;
    arm1 = a1 == b0 ? b1 : b0;
  }
  // Edges without a common vertex have no angle to show: no box appears, and the call still counts
  // as handled.
  if (!pivot || !arm0 || !arm1)
    return 1;
  const GeoPoint p = gbl_vertex_xyz(pivot), q0 = gbl_vertex_xyz(arm0), q1 = gbl_vertex_xyz(arm1);
  // The angle between the arms in double precision, so that a right angle reads 90.000000.
  const double a[3] = {double(q0.x) - p.x, double(q0.y) - p.y, double(q0.z) - p.z};
  const double b[3] = {double(q1.x) - p.x, double(q1.y) - p.y, double(q1.z) - p.z};
  const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2],
               cz = a[0] * b[1] - a[1] * b[0];
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  // The length of the cross product against the dot product gives an angle from 0 to 180 degrees
  // without normalising the arms. Arms (1,0,0) and (0,2,0) give a cross length of 2 and a dot
  // product of 0, hence 90. An arm of zero length gives 0.
  const double deg = std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * 180.0 / M_PI;
  return show({line("Angle between edges at point (%f, %f, %f) is %f\n", double(p.x), double(p.y),
                    double(p.z), deg)});
}

// ---- Services no option binds ----

int
gbl_norm_gf(Map_pnt *coords)
{
  if (!coords || !coords->face)
    return 0;
  // The previous drawing is removed first, so at most one face system is shown, and it disappears
  // even when the new one cannot be drawn.
  OffGfSegment(nullptr);
  if (!ctx)
    return 0;
  // What is drawn between opening and closing goes into this segment, so OffGfSegment can remove
  // it as a whole.
  gf_segment = TdgOpenSegment(ctx, nullptr);
  if (!gf_segment)
    return 0;
  GeoSurfPar par{};
  sgParCenter(coords->face, &par);
  gsw_dsp_FaceSys(coords->face, &par);
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, gf_segment);
  // Registered after the segment is on display; the callback then takes it down again.
  SetupFinish(OffGfSegment, nullptr, &finish_gf_segment);
  return 1;
}

int
gbl_tear_gv(VtxPnt *vt_pnt, gblEdgeCollection *edge_col)
{
  if (!vt_pnt || !vt_pnt->vertex || !edge_col || !edge_col->edge_data)
    return 0;
  red_setmodel(GEO_MODEL);
  std::vector<Edge *> edges;
  // Keeps each edge once, since two collected edges may lead to the same branch mates.
  auto add = [&edges](Edge *e) {
    for (Edge *x : edges)
      if (x == e)
        return;
    edges.push_back(e);
  };
  for (int i = 0; i < edge_col->num_edges; i++) {
    Edge *e = edge_col->edge_data[i].edge;
    if (!e)
      continue;
    if (sas_NumEdgeBranchMates(e) > 0) {
      // count starts as the room in list. Both are passed by address and read back after the call,
      // so the loop and the release use what the query left in them.
      int count = 3;
      auto **list = static_cast<Edge **>(utl_malloc(3 * sizeof(Edge *)));
      sas_EdgeGetBranchMates(e, nullptr, &count, &list);
      for (int k = 0; k < count; k++)
        add(list[k]);
      utl_free(list);
    } else {
      // Of a crack-mate pair the collected side is torn.
      add(e);
    }
  }
  if (red_tr_gv(vt_pnt->vertex, edges.data(), static_cast<int>(edges.size())) != 1) {
    red_setmodel(GEO_MODEL);
    gbl_info("Failed tearing vertex");
    utl_echo_printf(" False status returned from:  red_tr_gv \n");
    return 0;
  }
  red_setmodel(GEO_MODEL);
  // The display is refreshed, but the geometry state flags are not updated here, whereas
  // gbl_tear_gf does both.
  gbl_display_refresh(GEO);
  return 1;
}

int
gbl_tear_ge(EdgPnt *edge_pnt, gblFaceCollection *face_col)
{
  if (!edge_pnt || !edge_pnt->edge || !face_col)
    return 0;
  red_setmodel(GEO_MODEL);
  if (red_tr_ge(edge_pnt->edge, face_col) != 1) {
    red_setmodel(GEO_MODEL);
    gbl_info("Failed tearing edge");
    utl_echo_printf(" False status returned from:  red_tr_ge \n");
    return 0;
  }
  red_setmodel(GEO_MODEL);
  gbl_display_refresh(GEO);
  return 1;
}

int
gbl_tear_gf(Face *face)
{
  if (!face)
    return 0;
  red_setmodel(GEO_MODEL);
  if (red_tr_gf(face) != 1) {
    red_setmodel(GEO_MODEL);
    gbl_info("Failed tearing face");
    utl_echo_printf(" False status returned from:  red_tr_gf \n");
    return 0;
  }
  update_face_display();
  return 1;
}

int
gbl_rev_face(gblFaceCollection *face_col)
{
  if (!face_col)
    return 0;
  red_setmodel(GEO_MODEL);
  const int ok = red_rev_face(face_col);
  // Restored before the status is tested, so both ways out leave the GEO model current.
  red_setmodel(GEO_MODEL);
  if (ok != 1) {
    gbl_info("Failed to reverse face");
    utl_echo_printf("red_rev_face:  returned false status.\n");
    return 0;
  }
  return 1;
}

int
gbl_rev_edge(gblEdgeCollection *edge_col)
{
  if (!edge_col || !edge_col->edge_data)
    return 0;
  red_setmodel(GEO_MODEL);
  int ok = 1;
  // A reversal first joins the pieces of a split edge into one: a later entry that was one of
  // those pieces is gone (its descriptor may already serve another level), and an entry that
  // is the joined edge must not be reversed a second time.
  std::vector<Edge *> reversed;
  for (int i = 0; i < edge_col->num_edges; i++) {
    Edge *e = edge_col->edge_data[i].edge;
    // Looked up anew for each entry, because joining an earlier edge may have removed this one.
    // Skipping it is not a failure.
    if (!e || !geo_edge_in_model(e))
      continue;
    // The edge is passed by address and may come back as the joined one, so the code below must
    // use e and not the collected entry.
    if (!red_sqz_ge(&e)) {
      ok = 0;
      break;
    }
    red_setmodel(GEO_MODEL);
    bool again = false;
    // Take collected pieces P1 and P2 of one edge. If they join into P1, the second entry is no
    // longer in the model and is skipped above. If they join into P2, the second entry is found,
    // but it is already in reversed and is skipped here; a second reversal would undo the first.
    for (Edge *x : reversed)
      again = again || x == e;
    if (again)
      continue;
    if (red_rev_edge(e) != 1) {
      ok = 0;
      // Edges reversed before the failure stay reversed; the entries after it are not tried.
      break;
    }
    red_setmodel(GEO_MODEL);
    reversed.push_back(e);
  }
  red_setmodel(GEO_MODEL);
  if (!ok) {
    gbl_info("Failed to reverse edge");
    utl_echo_printf("red_rev_edge:  returned false status.\n");
  }
  return ok;
}

void
gbl_geo_reg_bndbox(void)
{
  red_setmodel(GEO_MODEL);
  // A model without regions gives null here and the loop body is skipped.
  for (auto *r = reinterpret_cast<Region *>(red_g_b(FIRST, REGION)), *first = r; r;) {
    float box[6] = {0, 0, 0, 0, 0, 0};
    red_chk_bndbox(r, box);
    r = reinterpret_cast<Region *>(red_g_b(NEXT, REGION));
    if (r == first)
      break;
  }
}
