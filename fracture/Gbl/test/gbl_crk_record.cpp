/*
 * Answers crack messages from a script held in file-wide vectors, so tests can drive code that
 * sends them without real fracture computation. Each crack object carries only an index into the
 * script vector. Every selector in the class table leads to one function, which logs the call,
 * finds the script, picks a front by number or by edge where one is needed, and then reads or
 * changes that record. State set by one message shows in later ones: setting SIFs makes them
 * available, and a growth moves the front's edge. Cracks must be made through rec_crack_new, which
 * stores the script that the index refers to.
 */
#include "Gbl/test/gbl_crk_record.h"

#include "CrkObj/crk_basis.h"
#include "CrkObj/crk_sifs.h"
#include "Dgb/dgb_crk.h"
#include "Gas/gas_crk.h"
#include "Odcp/odc_object.h"
#include "Sas/sas_fraccode.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Instance layout handed to the class definition by its size; the id is an index rather than a
// pointer, so it stays right when the script vector reallocates.
struct RecCrackRec {
  OdcCorePart core;
  int id;
};

// Adding a crack may move the elements, so a reference from rec_crack must not be held across
// rec_crack_new.
std::vector<RecCrack> scripts;
std::vector<RecCall> calls;

RecCrack &
script_of(OdcObject self)
{
  return scripts[size_t(static_cast<RecCrackRec *>(OdcObjectInstance(self))->id)];
}

template <class T>
T *
ptr(OdcArg a)
{
  return static_cast<T *>(OdcArgToPtr(a));
}

// Null for a negative k or one past the end: with two fronts, 0 and 1 are found and 2 is not.
RecFront *
front_at(RecCrack &c, long k)
{
  return k >= 0 && size_t(k) < c.fronts.size() ? &c.fronts[size_t(k)] : nullptr;
}

// The index is written only on a match; the caller's value stays as it was otherwise.
RecFront *
front_of_edge(RecCrack &c, Edge *e, int *index = nullptr)
{
  for (size_t k = 0; k < c.fronts.size(); k++)
    if (c.fronts[k].edge == e) {
      if (index)
        *index = int(k);
      return &c.fronts[k];
    }
  return nullptr;
}

// Looks up with find, because operator[] would insert a 0 and turn the default 1 into a scripted
// refusal on the next call.
long
flag(RecCrack &c, const char *sel)
{
  auto it = c.answers.find(sel);
  return it == c.answers.end() ? 1 : it->second;
}

// Leaves the K and extension values in place, so scripted K values outlive a change of the
// subdivision.
void
drop_record(RecFront &f)
{
  f.sifs = f.ext = false;
  f.n_sdv = 0;
  f.pts.clear();
  f.new_pts.clear();
}

OdcReturnVal
answer(ODC_METHOD_PARAMS)
{
  // Logged before any lookup, so refused calls appear in the log too.
  calls.push_back({self, msg, {a1, a2, a3, a4}});
  RecCrack &c = script_of(self);
  const std::string s = msg;
  if (s == "typeOf")
    return OdcReturnVal(c.type);
  if (s == "getNumFronts")
    return c.fronts.size();
  if (s == "getFrontFromEdge") {
    int k = -1;
    if (!front_of_edge(c, ptr<Edge>(a1), &k))
      return 0;
    *ptr<int>(a2) = k;
    return 1;
  }
  // These two default to 0, unlike the selectors that go through flag.
  if (s == "getFrontRegionFlag" || s == "closedFront")
    return c.answers.count(s) ? OdcReturnVal(c.answers[s]) : 0;
  if (s == "computeTint_PF" || s == "computeTint_BR" || s == "computeTintGN_PF" ||
      s == "computeTintGN_BR")
    return flag(c, msg);
  // The caller's array must hold at least four nodes; they are copied even when the scripted
  // answer is 0.
  if (s == "computeTdsp" || s == "computeTdspGN") {
    const auto *d = ptr<DispCorrData>(a2);
    c.tdsp.assign(d, d + 4);
    return flag(c, msg);
  }
  if (s == "delSubVolume") {
    c.answers["getFrontRegionFlag"] = 0;
    return flag(c, msg);
  }
  // Hands out a pointer into the script's own vector, valid only until that history changes.
  if (s == "getSIFHistory") {
    *ptr<FatigData *>(a2) = c.history.empty() ? nullptr : c.history.data();
    *ptr<int>(a3) = int(c.history.size());
    return 1;
  }
  if (s == "getFrontEdge") {
    if (c.fronts.empty())
      return 0;
    *ptr<Edge *>(a1) = c.fronts[0].edge;
    return 1;
  }
  if (s == "saveSIFHistory" || s == "setNumCrkFrntElems" || s == "setFrontRegionFlag")
    return flag(c, msg);
  if (s == "getFrontRegion") {
    *ptr<int>(a1) =
        int(c.answers.count("getFrontRegionFlag") ? c.answers["getFrontRegionFlag"] : 0);
    *ptr<float>(a2) = 0;
    return 1;
  }
  // Stays null for fillFrontLists alone, which works on all fronts; the branches between here and
  // that one may rely on a front being found.
  RecFront *f = nullptr;
  if (s == "getTipVertices" || s == "getTipVertex" || s == "getTipEdge" || s == "setTipVertex" ||
      s == "sifsAvail" || s == "extAvail" || s == "returnSifs" || s == "setSifs") {
    f = front_at(c, a1);
    if (!f)
      return 0;
  } else if (s != "fillFrontLists") {
    f = front_of_edge(c, ptr<Edge>(a1));
    if (!f)
      return 0;
  }
  if (s == "getTipVertices") {
    *ptr<Vertex *>(a2) = f->first;
    *ptr<Vertex *>(a3) = f->last;
    return 1;
  }
  if (s == "getTipVertex")
    return reinterpret_cast<OdcReturnVal>(f->tip);
  if (s == "getTipEdge")
    return reinterpret_cast<OdcReturnVal>(f->edge);
  if (s == "setTipVertex") {
    f->tip = ptr<Vertex>(a3);
    return 1;
  }
  if (s == "sifsAvail")
    return f->sifs ? 1 : 0;
  if (s == "extAvail")
    return f->ext ? 1 : 0;
  if (s == "returnSifs") {
    *ptr<int>(a2) = int(f->ki.size());
    *ptr<float *>(a3) = f->ki.data();
    return 1;
  }
  // n counts points, so n = 5 gives 4 intervals; only the first mode of each point is kept.
  if (s == "setSifs") {
    const int n = int(a3);
    const auto *v = ptr<const SifVec>(a4);
    f->n_sdv = n - 1;
    f->ki.clear();
    for (int i = 0; i < n; i++)
      f->ki.push_back(v[i].mode[0]);
    f->sifs = true;
    return flag(c, msg);
  }
  // Scripted K values are kept; without them each point gets 1, five values for n_sdv = 4. A
  // scripted 0 leaves the record untouched.
  if (s == "getSifs" || s == "getSifsAuto") {
    const long r = flag(c, msg);
    if (r) {
      f->sifs = true;
      if (f->ki.empty())
        f->ki.assign(size_t(f->n_sdv) + 1, 1.0f);
    }
    return r;
  }
  if (s == "printSifsAuto") {
    std::fprintf(ptr<FILE>(a2), "front of edge %p\n", static_cast<void *>(f->edge));
    return flag(c, msg);
  }
  if (s == "displaySifs")
    return flag(c, msg);
  // Scales by K over the largest K: with max_ext 0.2 and max_sif 2, a K of 1 extends by 0.1. A
  // max_ext of 0 or less gives 0.1 everywhere.
  if (s == "getExtDir") {
    const float max_ext = *ptr<float>(a2), max_sif = *ptr<float>(a3);
    f->ext_values.clear();
    for (float k : f->ki)
      f->ext_values.push_back(max_ext > 0 ? max_ext * k / max_sif : 0.1f);
    f->ext = true;
    return flag(c, msg);
  }
  if (s == "getExtDirAuto") {
    // Raw extensions in proportion to K_I.
    f->ext_values.assign(f->ki.begin(), f->ki.end());
    return flag(c, msg);
  }
  if (s == "getMaxMinExtension") {
    if (f->ext_values.empty())
      return 0;
    *ptr<double>(a2) = *std::max_element(f->ext_values.begin(), f->ext_values.end());
    *ptr<double>(a3) = *std::min_element(f->ext_values.begin(), f->ext_values.end());
    return flag(c, msg);
  }
  // Rescales the raw extensions so that the largest, top, becomes max_da: max_da 0.5, top 4 and x
  // 2 give 0.25, which a min_ext of 0.3 lifts to 0.3. A negative min_ext switches the floor off,
  // and the test on top avoids a division by zero.
  if (s == "setExtFrtPtsAuto") {
    const auto *law = ptr<const DgbCrkExtPOW>(a2);
    const double top = *ptr<const double>(a3);
    for (float &x : f->ext_values) {
      x = top > 0 ? float(law->max_da * x / top) : 0.0f;
      if (law->min_ext >= 0 && x < law->min_ext)
        x = law->min_ext;
    }
    f->new_pts.assign(size_t(f->n_sdv) + 1, GeoPoint{});
    f->ext = true;
    return flag(c, msg);
  }
  if (s == "fileInfo") {
    c.info.push_back({ptr<const char>(a3) ? ptr<const char>(a3) : "", int(a4)});
    return flag(c, msg);
  }
  if (s == "showNewFrontAuto") {
    f->new_pts.assign(ptr<const GeoPoint>(a2), ptr<const GeoPoint>(a2) + f->n_sdv + 1);
    c.shown.push_back(f->new_pts[0]);
    return flag(c, msg);
  }
  if (s == "setExtFrtPts") {
    const float *inc = ptr<const float>(a2);
    f->ext_values.assign(inc, inc + f->n_sdv + 1);
    f->ext = true;
    return 1;
  }
  if (s == "setNewFrtPts") {
    const GeoPoint *p = ptr<const GeoPoint>(a3);
    f->new_pts.assign(p, p + f->n_sdv + 1);
    f->ext_values.assign(size_t(f->n_sdv) + 1, *ptr<const float>(a2));
    f->ext = true;
    return 1;
  }
  if (s == "getNumSubdvPts")
    return OdcReturnVal(f->n_sdv);
  // The drop comes first because it zeroes n_sdv; the new count then sizes the points, one more
  // than the intervals.
  if (s == "setNumSubdvPts") {
    drop_record(*f);
    f->n_sdv = int(a2);
    f->pts.assign(size_t(f->n_sdv) + 1, GeoPoint{});
    return self;
  }
  // setSifs can change n_sdv without resizing the points, so missing ones are filled with defaults
  // instead of being read past the end.
  if (s == "getSubdvPts") {
    for (int i = 0; i <= f->n_sdv; i++) {
      ptr<GeoPoint>(a2)[i] = size_t(i) < f->pts.size() ? f->pts[size_t(i)] : GeoPoint{};
      ptr<LocBasis>(a3)[i] = LocBasis{};
    }
    return 1;
  }
  if (s == "setSubdvPts") {
    f->pts.assign(ptr<const GeoPoint>(a2), ptr<const GeoPoint>(a2) + f->n_sdv + 1);
    return 1;
  }
  if (s == "getNewFrtPts") {
    if (!f->ext)
      return 0;
    for (int i = 0; i <= f->n_sdv; i++)
      ptr<GeoPoint>(a2)[i] = size_t(i) < f->new_pts.size() ? f->new_pts[size_t(i)] : GeoPoint{};
    return 1;
  }
  if (s == "showNewFront") {
    f->new_pts.assign(ptr<const GeoPoint>(a2), ptr<const GeoPoint>(a2) + f->n_sdv + 1);
    c.shown.push_back(f->new_pts[0]);
    *ptr<int>(a3) = 0;
    return flag(c, msg);
  }
  if (s == "showNewFront_Helper") {
    for (int i = 0; i <= f->n_sdv; i++)
      ptr<GeoPoint>(a3)[i] = GeoPoint{float(i), 2.0f * float(i), 0.5f};
    return OdcReturnVal(f->n_sdv + 1);
  }
  // The old edge is recoded as surface before f->edge is overwritten. Clearing grow_edge makes a
  // second growth answer 0 until the script names another edge.
  if (s == "growCrack") {
    if (!flag(c, msg) || !f->grow_edge)
      return 0;
    sas_SetDCedge(f->edge, eSurf);
    sas_SetDCedge(f->grow_edge, eFrntBdry);
    sas_SetCrkGeoEdge(f->grow_edge, self);
    f->edge = f->grow_edge;
    f->first = f->grow_first;
    f->last = f->grow_last;
    f->tip = f->first;
    f->grow_edge = nullptr;
    f->grown = true;
    return 1;
  }
  if (s == "fillFrontLists") {
    for (RecFront &g : c.fronts)
      drop_record(g);
    // Once every front has grown the crack numbers its fronts the other way round.
    bool all = !c.fronts.empty();
    for (RecFront &g : c.fronts)
      all = all && g.grown;
    // Clearing the marks keeps the next fill from reversing the order again; if just one of two
    // fronts has grown, its mark waits for the other.
    if (all) {
      std::reverse(c.fronts.begin(), c.fronts.end());
      for (RecFront &g : c.fronts)
        g.grown = false;
    }
    return flag(c, msg);
  }
  return 0;
}

// Names here must match the strings compared in answer.
const OdcSelEntry rec_sels[] = {
    {"typeOf", answer},
    {"getNumFronts", answer},
    {"getFrontFromEdge", answer},
    {"getFrontEdge", answer},
    {"getTipVertices", answer},
    {"getTipVertex", answer},
    {"getTipEdge", answer},
    {"setTipVertex", answer},
    {"sifsAvail", answer},
    {"extAvail", answer},
    {"returnSifs", answer},
    {"setSifs", answer},
    {"getSifs", answer},
    {"getSifsAuto", answer},
    {"printSifsAuto", answer},
    {"displaySifs", answer},
    {"getExtDir", answer},
    {"setExtFrtPts", answer},
    {"setNewFrtPts", answer},
    {"getNumSubdvPts", answer},
    {"setNumSubdvPts", answer},
    {"getSubdvPts", answer},
    {"setSubdvPts", answer},
    {"getNewFrtPts", answer},
    {"showNewFront", answer},
    {"showNewFront_Helper", answer},
    {"growCrack", answer},
    {"fillFrontLists", answer},
    {"setSifsAtNodes", answer},
    {"getFrontRegionFlag", answer},
    {"delSubVolume", answer},
    {"getSIFHistory", answer},
    {"computeTint_PF", answer},
    {"computeTint_BR", answer},
    {"computeTintGN_PF", answer},
    {"computeTintGN_BR", answer},
    {"computeTdsp", answer},
    {"computeTdspGN", answer},
    {"saveSIFHistory", answer},
    {"setNumCrkFrntElems", answer},
    {"setFrontRegionFlag", answer},
    {"getFrontRegion", answer},
    {"getExtDirAuto", answer},
    {"getMaxMinExtension", answer},
    {"setExtFrtPtsAuto", answer},
    {"fileInfo", answer},
    {"showNewFrontAuto", answer},
    {"closedFront", answer},
};

} // namespace

ODC_DECLARE_CLASS(RecCrk);
ODC_DEFINE_CLASS(RecCrk,
                 "RecCrk",
                 OdcObject,
                 sizeof(RecCrackRec),
                 rec_sels,
                 std::size(rec_sels),
                 nullptr,
                 0,
                 nullptr,
                 0);

OdcObject
rec_crack_new(const RecCrack &script)
{
  OdcObject obj = OdcSendFactoryMsg(RecCrkClass, "new", 0, 0, 0, 0, 0);
  // Taken before the push, so the size is the index the script is about to get.
  static_cast<RecCrackRec *>(OdcObjectInstance(obj))->id = int(scripts.size());
  scripts.push_back(script);
  gas_AddCRK(gasThreeDCrack, obj);
  // Walks the stored copy, not the argument, since the default tip has to land in the record that
  // later messages read.
  for (RecFront &f : scripts.back().fronts) {
    sas_SetDCedge(f.edge, eFrntBdry);
    sas_SetCrkGeoEdge(f.edge, obj);
    if (!f.tip)
      f.tip = f.first;
  }
  return obj;
}

RecCrack &
rec_crack(OdcObject crk)
{
  return script_of(crk);
}

std::vector<RecCall> &
rec_log(void)
{
  return calls;
}

// A null crk selects the calls of every crack.
std::string
rec_selectors(OdcObject crk)
{
  std::string out;
  for (const RecCall &c : calls)
    if (!crk || c.crk == crk)
      out += c.sel + " ";
  return out;
}

// Indices start again at 0 afterwards, so objects made earlier must not be sent messages: they
// would find no script, or a newer crack's.
void
rec_clear(void)
{
  scripts.clear();
  calls.clear();
}
