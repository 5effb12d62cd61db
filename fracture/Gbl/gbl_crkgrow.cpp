// New crack fronts and growth. The geometry of growth belongs to the crack objects; here the
// messages are ordered, the data of the other fronts is kept alive while one front grows (a
// growth rebuilds every front record of its crack), and the fronts are found again afterwards.
#include "Gbl/gbl_crkgrow.h"

#include "CrkObj/crk_basis.h"
#include "CrkObj/crk_sup.h"
#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_services.h"
#include "Dgb/dgb_value.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_crkcuts.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_int.h"
#include "Geo/geo_defs.h"
#include "Gsw/gsw_GenDisp.h"
#include "Odcp/odc_object.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using gbl_crk::arg;
using gbl_crk::hook;
using gbl_crk::is_front_edge;
using gbl_crk::num_fronts;
using gbl_crk::send;

// These message and button lists carry no count; each ends in a nullptr entry, so a line added to
// one must go before it.
constexpr const char *no_sif_txt[] = {"No SIFs available!", nullptr};
constexpr const char *sifs_msg_txt[] = {" SIFs must be computed for every crack front",
                                        " before propagating computing all new fronts.", nullptr};
constexpr const char *ext_msg_txt[] = {" New crack front points must be computed ",
                                       " for every crack front before propagating.", nullptr};
constexpr const char *prop_msg_txt[] = {" Multiple cracks or crack fronts exist! ",
                                        " Compute new front points for each crack ",
                                        " front before actually growing any of them. ", nullptr};
constexpr const char *ok_btn[] = {" OK ", nullptr};
constexpr const char *prop_btns[] = {" Continue anyway ", " Quit ", nullptr};
constexpr const char *no_growth_txt[] = {"No crack growth: no front has a positive K_I", nullptr};
char dgb_fname[] = "MAXIMUM EXTENSION FOR ALL CRACKS";
// The place of " Quit " in prop_btns counted from 0, compared with the reply of
// DgbBlockingMessage; reordering the buttons means changing this too.
constexpr int kQuit = 1;

// The displayable objects a growth changes: the geometry and the crack level.
constexpr DspObj kGeoObject = 0;
constexpr DspObj kCrackObject = 5;

// Every crack of the table in slot order, whatever its type.
std::vector<OdcObject>
all_cracks()
{
  // Slots count from 1 to n inclusive and are turned into crack numbers before the lookup. A slot
  // that yields no object is skipped, so callers need no null check, and an empty table gives an
  // empty list.
  std::vector<OdcObject> out;
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int slot = 1; slot <= n; slot++) {
    OdcObject crk = 0;
    if (gas_GetCRK(gas_CrknumOfSlot(slot), &crk) == gasTrue && crk)
      out.push_back(crk);
  }
  return out;
}

// The message reply is an integer that carries a pointer, hence the cast back; the unused message
// arguments are filled with zeros.
Vertex *
tip_vertex(OdcObject crk, int front)
{
  return reinterpret_cast<Vertex *>(OdcSendMsg(crk, "getTipVertex", front, 0, 0, 0, 0, 0));
}

Edge *
tip_edge(OdcObject crk, int front)
{
  return reinterpret_cast<Edge *>(OdcSendMsg(crk, "getTipEdge", front, 0, 0, 0, 0, 0));
}

// The format must take a string and then a long, in that order. Text beyond 199 characters is cut
// off.
void
line_message(const char *fmt, const char *name, long value)
{
  char text[200];
  std::snprintf(text, sizeof text, fmt, name, value);
  hook(Caution, text);
}

// The count at the head of a user file: refused below `least`, above the maximum, or missing.
bool
read_count(FILE *fp, const char *name, int least, int *n)
{
  // Callers may use *n only after a true result: a refused count has already been stored there.
  // The increments file passes 1 as its least count and the points file 2, since a front line
  // needs two ends.
  if (std::fscanf(fp, "%d", n) != 1) {
    line_message("File %s does not start with its number of points %ld", name, 0);
    return false;
  }
  if (*n < least || *n > kGblCrkFilePointsMax) {
    char text[200];
    std::snprintf(text, sizeof text, "File %s: %d points, not between %d and %d ", name, *n, least,
                  kGblCrkFilePointsMax);
    hook(Caution, text);
    return false;
  }
  return true;
}

// Returns false so that a reader can report and leave in one statement; in the int functions below
// that becomes the result 0.
bool
short_file(const char *name, int n)
{
  line_message("File %s holds fewer values than its %ld points ", name, n);
  return false;
}

// Which end of the rebuilt front continues one of the old tips; that end becomes the tip.
void
reidentify_tip(OdcObject crk, int front, const std::vector<Vertex *> &old_tips)
{
  // An end continues an old tip when EdgesBtwnTips finds a connection between the two. Old tips
  // are tried in list order, and for each the first end before the last; the first match is set
  // and ends the search. With no match the front keeps the tip it has.
  Edge *edge = nullptr;
  Vertex *first = nullptr, *last = nullptr;
  send(crk, "getFrontEdge", arg(&edge));
  send(crk, "getTipVertices", front, arg(&first), arg(&last));
  // The tip's list walk starts at a front edge at the tip itself.
  auto start_edge = [edge](Vertex *v) {
    // When no front edge is found at the vertex, the edge the crack gave for getFrontEdge stands
    // in, so setTipVertex still gets the crack's own answer.
    Edge *e = gbl_crk_tip_front_edge(v);
    return e ? e : edge;
  };
  for (Vertex *old : old_tips) {
    Edge *joint = nullptr;
    if (first && old && EdgesBtwnTips(first, old, &joint)) {
      send(crk, "setTipVertex", front, arg(start_edge(first)), arg(first));
      return;
    }
    if (last && old && EdgesBtwnTips(last, old, &joint)) {
      send(crk, "setTipVertex", front, arg(start_edge(last)), arg(last));
      return;
    }
  }
}

void
refresh_display(void)
{
  // Whether a segment is open is tested rather than assumed, because gbl_prg_all_crks runs single
  // growths while holding its own open.
  gsw_clr_defseg();
  if (!gsw_tst_defsegopen()) {
    gsw_BuildDisplayableObject(kGeoObject);
    gsw_BuildDisplayableObject(kCrackObject);
  } else {
    gsw_UpdateDisplayableObject(kGeoObject);
    gsw_UpdateDisplayableObject(kCrackObject);
  }
}

} // namespace

int
gbl_get_new_front(CrkObjEdgeDsc *dsc)
{
  GblKeepLevel level;
  if (!dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  const OdcObject crk = OdcObject(dsc->crk_obj);
  int front = -1;
  int r = 0;
  gsw_open_defseg();
  send(crk, "getFrontFromEdge", arg(dsc->frt_edge), arg(&front));
  // Only a reply of exactly 1 counts as available; anything else leads to the message and the
  // result 0.
  if (send(crk, "sifsAvail", front) == 1) {
    // No maximum: the crack takes the extensions of its own extension law.
    float max_ext = 0, max_sif = 0;
    r = send(crk, "getExtDir", arg(dsc->frt_edge), arg(&max_ext), arg(&max_sif)) ? 1 : 0;
  } else {
    DgbBlockingMessage(no_sif_txt, nullptr);
  }
  gsw_close_defseg();
  return r;
}

// Works in two passes. The first checks every front and finds the largest K_I, so a missing SIF or
// a cancelled dialog leaves before any extension is computed. The second sends the same maximum
// and the same K_I to every front, which keeps their extensions in proportion: with peaks of 10
// and 40, both fronts are given 40.
int
gbl_get_new_front_all(void)
{
  GblKeepLevel level;
  gsw_open_defseg();
  const std::vector<OdcObject> cracks = all_cracks();
  int fronts = 0;
  // Starting from 0 means negative values never replace it: K_I values of -3 and -1 leave 0, and
  // the test after the loop then stops the growth.
  float largest = 0, max_ext = 0;
  for (OdcObject crk : cracks) {
    const int n = num_fronts(crk);
    for (int f = 0; f < n; f++) {
      if (send(crk, "sifsAvail", f) == 0) {
        DgbBlockingMessage(sifs_msg_txt, ok_btn);
        gsw_close_defseg();
        return 0;
      }
      int count = 0;
      float *ki = nullptr;
      send(crk, "returnSifs", f, arg(&count), arg(&ki));
      for (int i = 0; ki && i < count; i++)
        if (ki[i] > largest)
          largest = ki[i];
      fronts++;
    }
  }
  // The extensions are scaled by the largest K_I: without a positive one there is no growth.
  if (!(largest > 0)) {
    DgbBlockingMessage(no_growth_txt, nullptr);
    gsw_close_defseg();
    return 0;
  }
  // A single front keeps the maximum at 0, as in gbl_get_new_front. With several, the user is
  // asked for one value for all of them, starting from 1.0.
  if (fronts > 1) {
    dgbFloatValue value{1.0f, dgb_fname};
    if (!DgbBlockingFloatValue(&value)) {
      gsw_close_defseg();
      return 0;
    }
    max_ext = value.float_value;
  }
  int r = fronts > 0 ? 1 : 0;
  for (OdcObject crk : cracks) {
    const int n = num_fronts(crk);
    // A refusal turns the result to 0, but the remaining fronts still get their extensions.
    for (int f = 0; f < n; f++)
      if (!send(crk, "getExtDir", arg(tip_edge(crk, f)), arg(&max_ext), arg(&largest)))
        r = 0;
  }
  gsw_close_defseg();
  return r;
}

int
gbl_read_crack_inc(CrkObjEdgeDsc *dsc)
{
  GblKeepLevel level;
  if (!dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  hook(cLear, "");
  hook(Info, "Enter file name for crack increments ");
  hook(Info, "The file must contain the #pts and ");
  hook(Info, "then the increment at each point. ");
  hook(Info, "The direction is computed by VELDRIX. ");
  const char *chosen = BlockingFileBox(nullptr);
  if (!chosen)
    return 0;
  // The name is copied so that later messages do not depend on the file box's own buffer.
  const std::string name = chosen;
  const OdcObject crk = OdcObject(dsc->crk_obj);
  std::vector<float> incs;
  {
    // The file is read in full inside this block, before any message that changes the crack; a bad
    // file therefore leaves the front as it was.
    GblFile fp(gbl_crk_open_user_file(name.c_str()));
    if (!fp)
      return 0;
    int n = 0;
    if (!read_count(fp.get(), name.c_str(), 1, &n))
      return 0;
    // The crack counts subdivisions, the file counts points, one more: a reply of 4 needs 5
    // increments.
    const long want = send(crk, "getNumSubdvPts", arg(dsc->frt_edge)) + 1;
    if (n != want) {
      char text[120];
      std::snprintf(text, sizeof text, "Number of points in file (%d) does not \n", n);
      hook(Info, text);
      hook(Info, "match number of points on crack front \n");
      hook(Info, "Make sure first line in file is # of points. \n");
      return 0;
    }
    incs.assign(size_t(n), 0.0f);
    for (float &v : incs)
      if (std::fscanf(fp.get(), "%f", &v) != 1)
        return short_file(name.c_str(), n);
  }
  int front = -1;
  int r = 0;
  gsw_open_defseg();
  send(crk, "getFrontFromEdge", arg(dsc->frt_edge), arg(&front));
  // The file gives only lengths, the directions are still to be computed, so SIFs are required
  // here, unlike in gbl_read_crack_pts.
  if (send(crk, "sifsAvail", front) == 1)
    r = send(crk, "setExtFrtPts", arg(dsc->frt_edge), arg(incs.data())) ? 1 : 0;
  else
    DgbBlockingMessage(no_sif_txt, nullptr);
  gsw_close_defseg();
  return r;
}

int
gbl_read_crack_pts(CrkObjEdgeDsc *dsc)
{
  GblKeepLevel level;
  if (!dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  hook(cLear, "");
  hook(Info, "Enter file name for crack front points! ");
  hook(Info, "The file must contain the #pts, then ");
  hook(Info, "the maximum extension, and then the pts ");
  const char *chosen = BlockingFileBox(nullptr);
  if (!chosen)
    return 0;
  const std::string name = chosen;
  int n = 0;
  float max_ext = 0;
  std::vector<GeoPoint> pts;
  {
    GblFile fp(gbl_crk_open_user_file(name.c_str()));
    if (!fp || !read_count(fp.get(), name.c_str(), 2, &n))
      return 0;
    // The maximum extension stands between the count and the coordinates. A missing number here or
    // in any triple below refuses the whole file.
    if (std::fscanf(fp.get(), "%f", &max_ext) != 1)
      return short_file(name.c_str(), n);
    pts.assign(size_t(n), GeoPoint{});
    for (GeoPoint &p : pts) {
      float x, y, z;
      if (std::fscanf(fp.get(), "%f %f %f", &x, &y, &z) != 3)
        return short_file(name.c_str(), n);
      p = GeoPoint{x, y, z};
    }
  }
  const OdcObject crk = OdcObject(dsc->crk_obj);
  char text[80];
  gsw_open_defseg();
  // Here the file decides the subdivision instead of having to match it: 5 points set 4. This must
  // precede setNewFrtPts, which is handed the points without a count. The least count of 2 keeps
  // the value at 1 or more.
  send(crk, "setNumSubdvPts", arg(dsc->frt_edge), n - 1);
  std::snprintf(text, sizeof text, " %d points in file \n", n);
  hook(Info, text);
  std::snprintf(text, sizeof text, " maximum extension is %f \n", max_ext);
  hook(Info, text);
  const int r =
      send(crk, "setNewFrtPts", arg(dsc->frt_edge), arg(&max_ext), arg(pts.data())) ? 1 : 0;
  gsw_close_defseg();
  return r;
}

// Grows one front and returns 1 only if the crack grew and its front lists could be filled again.
// The order is: copy the front's data, delete the subvolume, refill the lists, put the data back
// on the new edge, grow, find the tip again, then restore the cuts. dsc is also an output, as its
// edge is replaced on the way.
int
gbl_prg_crk_front(CrkObjEdgeDsc *dsc)
{
  GblKeepLevel level;
  if (!dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  const OdcObject crk = OdcObject(dsc->crk_obj);
  int total = 0;
  bool every_ext = true;
  // The fronts of every crack are counted, not just this one's, because the question below
  // concerns the whole model.
  for (OdcObject c : all_cracks()) {
    const int n = num_fronts(c);
    for (int f = 0; f < n; f++, total++)
      if (send(c, "extAvail", f) != 1)
        every_ext = false;
  }
  // With a single front the question is skipped; if its points are missing, the check on this
  // front below reports it.
  if (!every_ext && total > 1 && DgbBlockingMessage(prop_msg_txt, prop_btns) == kQuit)
    return 0;
  int front = -1;
  send(crk, "getFrontFromEdge", arg(dsc->frt_edge), arg(&front));
  if (send(crk, "extAvail", front) == 0) {
    std::printf("New front points must be computed before propagating\n");
    std::fflush(stdout);
    return 0;
  }
  // The front's data, which the rebuilt front lists drop.
  Vertex *tip = tip_vertex(crk, front);
  // n subdivisions have n + 1 points, so this range keeps the arrays below between 2 and
  // kGblCrkFilePointsMax entries.
  const long n = send(crk, "getNumSubdvPts", arg(dsc->frt_edge));
  if (n < 1 || n >= kGblCrkFilePointsMax)
    return 0;
  std::vector<GeoPoint> pts(size_t(n) + 1), new_pts(size_t(n) + 1);
  std::vector<LocBasis> frames(size_t(n) + 1);
  send(crk, "getSubdvPts", arg(dsc->frt_edge), arg(pts.data()), arg(frames.data()));
  send(crk, "getNewFrtPts", arg(dsc->frt_edge), arg(new_pts.data()));
  // The crack-front subvolume goes first: the growth rebuilds the front's surroundings.
  gbl_del_crkfrtreg(dsc);
  // Refilling the lists can leave the old edge out of date, so the edge is looked up again from
  // the tip vertex, and the caller's descriptor is made to follow it.
  send(crk, "fillFrontLists");
  Edge *edge = gbl_crk_tip_front_edge(tip);
  if (!edge)
    return 0;
  dsc->frt_edge = edge;
  send(crk, "setTipVertex", front, arg(edge), arg(tip));

  int r = 0;
  gsw_open_defseg();
  // The count goes first because setSubdvPts passes only the arrays.
  send(crk, "setNumSubdvPts", arg(edge), n);
  send(crk, "setSubdvPts", arg(edge), arg(pts.data()), arg(frames.data()));
  gbl_crk_show_set(crk, edge);
  int edge_division = 0;
  GblCrkCuts cuts;
  float first_row = 0;
  // showNewFront also fills edge_division, which growCrack needs. If it refuses, nothing is grown
  // and r stays 0.
  if (!send(crk, "showNewFront", arg(edge), arg(new_pts.data()), arg(&edge_division))) {
    gsw_close_defseg();
  } else {
    // Both the cuts and the first row describe the mesh before growth, so they must be taken
    // before growCrack.
    gbl_crk_record_cuts(&cuts);
    first_row = gbl_crk_first_row(crk);
    const long grown = send(crk, "growCrack", arg(edge), 0, edge_division);
    gsw_close_defseg();
    if (grown) {
      r = send(crk, "fillFrontLists") ? 1 : 0;
      reidentify_tip(crk, front, std::vector<Vertex *>{tip});
    }
  }
  // The growth cuts the crack faces' edges anew: those it left in place keep their cuts.
  // The strip between the old front and the new is cut in rows of the front's first row.
  if (r == 1) {
    gbl_crk_restore_cuts(&cuts);
    gbl_crk_cut_grown_strip(&cuts, crk, first_row);
  }
  // Done even when the growth was refused, since the subvolume around the front has been deleted
  // by then.
  refresh_display();
  gbl_update_homog_data();
  return r;
}

// Every front must have its new points before the first one grows; unlike the single growth, there
// is no choice to continue without them.
int
gbl_prg_all_crks(void)
{
  GblKeepLevel level;
  red_setmodel(GEO_MODEL);
  const std::vector<OdcObject> cracks = all_cracks();
  for (OdcObject crk : cracks) {
    const int n = num_fronts(crk);
    for (int f = 0; f < n; f++)
      if (send(crk, "extAvail", f) == 0) {
        DgbBlockingMessage(ext_msg_txt, ok_btn);
        return 0;
      }
  }
  // What one front needs to be grown later. The vectors are copies with n_sdv + 1 entries each,
  // while tip and edge only point into the model.
  struct Saved {
    Vertex *tip;
    Edge *edge;
    long n_sdv;
    std::vector<GeoPoint> pts, new_pts;
    std::vector<LocBasis> frames;
  };
  std::vector<Vertex *> old_tips;
  gsw_open_defseg();
  for (OdcObject crk : cracks) {
    const int n = num_fronts(crk);
    std::vector<Saved> saved(size_t(n > 0 ? n : 0));
    // All fronts of the crack are saved before the first one grows; saving inside the growing loop
    // would come too late for the second front.
    for (int k = 0; k < n; k++) {
      Saved &s = saved[size_t(k)];
      s.tip = tip_vertex(crk, k);
      s.edge = tip_edge(crk, k);
      s.n_sdv = send(crk, "getNumSubdvPts", arg(s.edge));
      if (s.n_sdv < 0 || s.n_sdv >= kGblCrkFilePointsMax)
        s.n_sdv = 0;
      s.pts.assign(size_t(s.n_sdv) + 1, GeoPoint{});
      s.new_pts.assign(size_t(s.n_sdv) + 1, GeoPoint{});
      s.frames.assign(size_t(s.n_sdv) + 1, LocBasis{});
      send(crk, "getSubdvPts", arg(s.edge), arg(s.pts.data()), arg(s.frames.data()));
      send(crk, "getNewFrtPts", arg(s.edge), arg(s.new_pts.data()));
    }
    // Each front gets its data back just before its own turn, because the growth of the one before
    // it has dropped them. The tip and the count are set before the points that depend on them.
    for (int k = 0; k < n; k++) {
      Saved &s = saved[size_t(k)];
      float one = 1.0f;
      send(crk, "setTipVertex", k, arg(s.edge), arg(s.tip));
      send(crk, "setNumSubdvPts", arg(s.edge), s.n_sdv);
      send(crk, "setSubdvPts", arg(s.edge), arg(s.pts.data()), arg(s.frames.data()));
      send(crk, "setNewFrtPts", arg(s.edge), arg(&one), arg(s.new_pts.data()));
      // The tip and edge are asked from the crack again after the data is put back, so the
      // descriptor holds its present answer rather than the saved pointers.
      CrkObjEdgeDsc dsc{long(crk), tip_edge(crk, k), tip_vertex(crk, k)};
      // Noted before the growth, as afterwards the front has a new tip and the old one is needed
      // to recognise it.
      old_tips.push_back(dsc.frt_tip);
      gbl_prg_crk_front(&dsc);
    }
  }
  gsw_close_defseg();
  int r = 0;
  // The tips are sought again once all growth is over, since a later growth rebuilds the records
  // of fronts already handled. Each front is compared with the old tips of all cracks.
  for (OdcObject crk : cracks) {
    r = send(crk, "fillFrontLists") ? 1 : 0;
    const int n = num_fronts(crk);
    for (int k = 0; k < n; k++)
      reidentify_tip(crk, k, old_tips);
  }
  refresh_display();
  return r;
}
