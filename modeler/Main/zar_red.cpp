// The radial-edge commands: the database of the current model's patches with its closed-solid
// check, the key points and edges it highlights, the feature patches it extracts into a new
// window, and the replacement of the patches inside three or four picked corners by one patch.
#include "Main/zar_red.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Dgb/zr_dgb.h"
#include "Gobj/RadialEdge.h"
#include "Main/zar_models.h"
#include "Main/zar_patches.h"
#include "Main/zar_select.h"
#include "Main/zar_windows.h"
#include "Men/zr_men.h"
#include "Odcp/odc_object.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

// The model classes are reached by their class handles alone: their headers and the toolkit's
// do not go together.
ODC_DECLARE_CLASS(ZarObject);

// Builds a radial-edge database from the focus model's geometry and lets later commands ask it for
// key features, extracted features or a replacement patch. ZarCreateRED must come first: it fills
// radial_edge and sets closed_region, and the other commands stop with a message while radial_edge
// is 0. The work itself is done by messages to the database; the functions here check the
// preconditions, carry the results into models and the selection, and redraw.
OdcObject radial_edge = 0;
int closed_region = 1;

namespace {

OdcReturnVal
send(OdcObject target, OdcMsg selector, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return OdcSendMsg(target, selector, a1, a2, a3, a4, 0, 0);
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

OdcArg
O(OdcObject o)
{
  return static_cast<OdcArg>(o);
}

const char *const no_red[] = {"Radial edge database does not exist.",
                              "Create Radial_Edge Database first.", nullptr};
const char *const no_face[] = {"There are no surfaces in the model.",
                               "A Radial Edge Database cannot be created.", nullptr};
const char *const internal_face[] = {"A Radial Edge Database was not created.",
                                     "There may be internal faces or faces with reverse normals.",
                                     nullptr};
const char *const no_region[] = {"The model does not form a closed solid.",
                                 "Features cannot be extracted automatically.", nullptr};
const char *const bad_corners[] = {"This is not a valid selection for creating a surface patch.",
                                   "To be valid, the selection must contain 3 or 4 unique",
                                   "points, and if there are 4 points, they must define a",
                                   "convex quadrilateral.", nullptr};
const char *const not_replaced[] = {"A new surface patch could not be created to replace",
                                    "the existing surface patches.  The existing surface",
                                    "patches will remain untouched.", nullptr};

void
tell(const char *const *lines)
{
  DgbBlockingMessage(lines, nullptr);
}

// The handle goes back to 0 after the free, because the commands take a nonzero radial_edge as
// proof that a database exists.
void
free_database(void)
{
  if (radial_edge)
    send(radial_edge, "free");
  radial_edge = 0;
}

void
redraw_changed(ZarModelRec &m)
{
  if (m.window)
    send(m.geom, "display", O(m.window));
  m.dirty = 1;
}

// *degrees goes in as the value the dialog starts from and is written only when the dialog returns
// nonzero; after a 0 the caller's angle is unchanged.
int
ask_angle(float *degrees)
{
  static char name[] = "geometric angle";
  DgbTolerance rec{name, *degrees};
  if (!DgbBlockingtolerance(&rec))
    return 0;
  *degrees = rec.tol_value;
  return 1;
}

void
show_selection(void)
{
  ZarSelectDisplay(select_info);
}

void
install_hooks(void)
{
  red_angle_hook = ask_angle;
  red_show_selection = show_selection;
}

const char *
name_for(OdcObject model, OdcObject obj)
{
  const char *sel = nullptr;
  switch (ZarClassify(obj)) {
  case 1:
    sel = "uniquePointName";
    break;
  case 2:
    sel = "uniqueCurveName";
    break;
  case 3:
    sel = "uniqueSurfaceName";
    break;
  default:
    return "";
  }
  const auto *name = static_cast<const char *>(OdcArgToPtr(static_cast<OdcArg>(send(model, sel))));
  return name ? name : "";
}

} // namespace

int
ZarCreateRED(void)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(cLear, "");
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  install_hooks();
  free_database();
  radial_edge = static_cast<OdcObject>(OdcSendFactoryMsg(RadialEdgeClass, "new", 0, 0, 0, 0, 0));
  send(m->geom, "octTreeBndBox");
  send(m->geom, "insertInOctTree");
  send(radial_edge, "clearObjectList");
  // The sign of the result picks the case: 0 means there was no surface to add, a negative value
  // leads to the internal-face message, and a positive one still needs the closedRegion test.
  const int built = static_cast<int>(send(m->geom, "addSurfaceToRED", O(radial_edge)));
  if (built == 0) {
    free_database();
    tell(no_face);
    UikAvailCheck();
    return 1;
  }
  if (built < 0) {
    tell(internal_face);
    const int nm = static_cast<int>(send(radial_edge, "searchForNonManifEdges", O(m->geom)));
    if (nm > 0)
      std::printf("%d non-manifold edges\n", nm);
    closed_region = 0;
  } else if (send(radial_edge, "closedRegion")) {
    closed_region = 1;
  } else {
    const int open = static_cast<int>(send(radial_edge, "searchForOpenEdges", O(m->geom)));
    const int nm = static_cast<int>(send(radial_edge, "searchForNonManifEdges", O(m->geom)));
    if (open > 0)
      std::printf("%d open edges\n", open);
    if (nm > 0)
      std::printf("%d non-manifold edges\n", nm);
    std::fflush(stdout);
    tell(no_region);
    closed_region = 0;
  }
  // ZarSelectSetModel empties the selection only when it belonged to another model; otherwise the
  // objects found below are added to what was already selected.
  ZarSelectSetModel(select_info, focus_model);
  int count = 0;
  OdcObject *found = nullptr;
  if (send(radial_edge, "getObjectsToRemove", P(&count), P(&found)))
    for (int i = 0; i < count; ++i)
      ZarSelectAdd(select_info, found[i]);
  redraw_changed(*m);
  ZarSelectDisplay(select_info);
  // Freed only now, since the edge searches and the getObjectsToRemove list above still need the
  // database.
  if (closed_region == 0)
    free_database();
  UikAvailCheck();
  return 1;
}

int
ZarREDKeyPoints(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  if (!radial_edge) {
    tell(no_red);
    return 0;
  }
  if (!closed_region) {
    tell(no_region);
    return 0;
  }
  install_hooks();
  send(radial_edge, "hilightKeyFeatures", O(m->geom));
  return 1;
}

// The new curves and patches are made in a model of their own; copies of every returned object
// go into the new window, so that neither the source model nor the cut buffer changes.
int
ZarREDExtractFeatures(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  if (!radial_edge) {
    tell(no_red);
    return 0;
  }
  if (!closed_region) {
    tell(no_region);
    return 0;
  }
  install_hooks();
  const OdcObject source = m->geom;
  const OdcObject scratch =
      static_cast<OdcObject>(OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0));
  send(scratch, "setVersionNumber", zar_version);
  // count and array go in by address, so extractFeatures can return another length and another
  // array. The slots start as zero and zero handles are skipped below, so ten slots with four
  // filled give at most four objects.
  int count = 10;
  auto *array = static_cast<OdcObject *>(utl_calloc(10, sizeof(OdcObject)));
  send(radial_edge, "extractFeatures", O(source), P(&count), P(&array), O(scratch));
  ZarSelectClear(select_info);
  // An object listed twice is kept once; otherwise the new window would get two copies of it in
  // the same place.
  std::vector<OdcObject> objects;
  for (int i = 0; i < count; ++i)
    if (array[i] && std::find(objects.begin(), objects.end(), array[i]) == objects.end())
      objects.push_back(array[i]);
  // The new model is taken to be the last table entry: with three models after the call, its index
  // is 2. It gets the focus before the copies go in.
  ZarNewModel();
  const int target = num_mods - 1;
  ZarSelectWindow(reinterpret_cast<void *>(static_cast<intptr_t>(target)));
  focus_model = target;
  ZarModel t = zar_model_at(target);
  if (t) {
    for (OdcObject o : objects)
      if (const OdcObject copy = send(o, "duplicate", P(name_for(t->geom, o))))
        send(t->geom, "add", O(copy));
    redraw_changed(*t);
  }
  ZarSelectSetModel(select_info, target);
  ZarClear();
  ZarShowAll();
  ZarDisplayCallback(nullptr, nullptr, nullptr);
  ZarWireframeCallback(nullptr, nullptr, nullptr);
  // scratch can go only after the loop above has duplicated the objects made in it.
  send(scratch, "free");
  utl_free(array);
  return 1;
}

namespace {

GeoCoord
location(OdcObject point)
{
  GeoCoord p{0, 0, 0};
  send(point, "location", P(&p));
  return p;
}

// The distinct locations of the selected points in selection order (an exact repeat skipped),
// at most five: enough to tell too many.
std::vector<GeoCoord>
selected_corners(void)
{
  std::vector<GeoCoord> kept;
  OdcObject *array = nullptr;
  const int n = ZarSelectGet(select_info, &array);
  for (int i = 0; i < n && kept.size() < 5; ++i) {
    if (ZarClassify(array[i]) != 1)
      continue;
    const GeoCoord p = location(array[i]);
    bool seen = false;
    for (const GeoCoord &q : kept)
      seen = seen || (p.x == q.x && p.y == q.y && p.z == q.z);
    if (!seen)
      kept.push_back(p);
  }
  return kept;
}

} // namespace

// The faces inside the corners leave the database before the new patch is made: when they
// cannot be removed the model stays as it was. The patches, curves and points the removal
// lists are deleted from the model and freed; the user's cut buffer is not touched.
int
ZarREDReplace(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  if (!radial_edge) {
    tell(no_red);
    return 0;
  }
  // Picks A, B, A, C leave three corners and so a three-sided patch; five distinct points leave
  // five, which the size test turns down.
  std::vector<GeoCoord> corners = selected_corners();
  if (corners.size() < 3 || corners.size() > 4) {
    tell(bad_corners);
    return 0;
  }
  // Four picks need not follow each other round the outline, so the database gets them in the
  // order FindQuadCorners returns. A 0 from it ends the command before anything has changed.
  if (corners.size() == 4) {
    GeoCoord ordered[4];
    if (!FindQuadCorners(corners[0], corners[1], corners[2], corners[3], ordered)) {
      tell(bad_corners);
      return 0;
    }
    corners.assign(ordered, ordered + 4);
  }
  const int n = static_cast<int>(corners.size());
  // Zeroed so that give_up can pass all four sides to RED_FreeSides even when the traversal
  // stopped early or n is 3.
  BoundEdge sides[4]{};
  BoundFace faces{};
  OdcObject curves[4] = {0, 0, 0, 0};
  // Releases what the steps so far have made: curves still 0 are skipped, and the 0 returned lets
  // a failing step leave in one statement. It must not be used once the curves have been handed to
  // the model.
  auto give_up = [&](const char *const *lines) {
    for (OdcObject &c : curves)
      if (c)
        send(c, "free");
    RED_FreeSides(4, sides, &faces);
    tell(lines);
    return 0;
  };
  // The three steps feed each other: the traversal fills sides and faces from the corners, the
  // merge turns the sides into curves, and the removal takes the faces out. The curves are added
  // to the model only after all three have succeeded.
  if (!send(radial_edge, "traversePatches", n, P(corners.data()), P(sides), P(&faces)))
    return give_up(not_replaced);
  if (!send(radial_edge, "mergeZarEdges", O(m->geom), P(sides), n, P(curves)))
    return give_up(not_replaced);
  if (!send(radial_edge, "removePatches", O(m->geom), P(&faces), n, P(sides)))
    return give_up(not_replaced);
  RED_FreeSides(4, sides, &faces);
  ZarSelectClear(select_info);
  ZarSelectSetModel(select_info, focus_model);
  // When duplicateCurve returns a curve of the model, that one takes the slot and the merged curve
  // is freed; otherwise the merged curve is added. The patch is thus built on curves the model
  // holds, which must not be freed here.
  for (OdcObject &c : curves) {
    float tol = 0;
    send(c, "tolerance", P(&tol));
    OdcObject dup = 0;
    if (send(m->geom, "duplicateCurve", O(c), P(&tol), P(&dup)) && dup) {
      send(c, "free");
      c = dup;
    } else {
      send(m->geom, "addCurve", O(c));
    }
    ZarSelectAdd(select_info, c);
  }
  OdcObject patch = 0;
  Zar_PatchByCurves(n, curves, &patch, 1);
  int count = 0;
  OdcObject *found = nullptr;
  if (patch && send(radial_edge, "getObjectsToRemove", P(&count), P(&found))) {
    // The list is copied before clearObjectList, since found came from the database and may not
    // outlast that call. Each object leaves the model before it is freed, so the model is not left
    // with a freed handle. Without a new patch the listed objects stay in the model.
    const std::vector<OdcObject> doomed(found, found + count);
    send(radial_edge, "clearObjectList");
    for (OdcObject o : doomed) {
      send(m->geom, "delete", O(o));
      send(o, "free");
    }
  }
  redraw_changed(*m);
  ZarSelectClear(select_info);
  ZarSelectOffDisplay(select_info);
  return patch ? 1 : 0;
}
