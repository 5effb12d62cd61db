// The current analysis object (classes "Analysis" and "AnalSTAGS"), the maps between analysis
// element numbers and the numbers STAGS sees, and two small helpers of the coupler files.
#include "Ait/ait_int.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

// Holds the one current analysis object and two element lookup arrays in a single module record,
// reached through class methods and plain functions. A "new" sent to the AnalSTAGS factory passes
// up to the Analysis factory method, which replaces the previous object and registers the new one.
// BuildElemMap fills both arrays from the element topology, and the two map methods read them from
// the module record rather than from the instance. Until that build has run, both map methods
// answer 0.
struct AnalysisRec {
  OdcCorePart core;
  AnalysisPart analysis;
};

// Starts with the same two members in the same order as AnalysisRec. part() casts instances of
// either class to AnalysisRec, so new members belong after these two.
struct AnalSTAGSRec {
  OdcCorePart core;
  AnalysisPart analysis;
  AnalSTAGSPart stags;
};

struct AoModule {
  OdcObject ao;
  int ao_exists;
  int *map_sa; ///< STAGS number s - 1 -> analysis element
  int *map_as; ///< analysis element e - 1 -> STAGS number, 0 when STAGS does not see it
  int map_len;
  time_t (*clock)(time_t *);
};
constinit AoModule aom = {0, 0, nullptr, nullptr, 0, time};

AnalysisPart *
part(OdcObject obj)
{
  auto *rec = static_cast<AnalysisRec *>(OdcObjectInstance(obj));
  return rec ? &rec->analysis : nullptr;
}

OdcReturnVal
analysis_new(ODC_METHOD_PARAMS)
{
  // The arguments are integers: a1 carries the object type and a2 the address of the name. A null
  // name becomes an empty string.
  const char *name = static_cast<const char *>(OdcArgToPtr(a2));
  if (!name)
    name = "";
  // The name is the stem of every coupler file name and must fit its field.
  if (std::strlen(name) >= sizeof(AnalysisPart::fs_model)) {
    // The limit is one less than the field size because the terminator needs a byte. The check
    // precedes the creation of the object, so a rejected name leaves the current analysis
    // registered.
    utl_echo_printf("Analysis: the model name %.40s... is longer than %d characters.\n", name,
                    static_cast<int>(sizeof(AnalysisPart::fs_model)) - 1);
    return 0;
  }
  OdcObject obj = OdcSendSuper(self, &AnalysisFactoryRec, "new", 0, 0, 0, 0, 0);
  if (!obj)
    return 0;
  // The old object goes only after the new one has been obtained, so a failed creation leaves the
  // old one current.
  if (AitAOExists())
    OdcSendMsg(AitAO(), "free", 0, 0, 0, 0, 0, 0);
  AitSetAO(obj);
  AnalysisPart *p = part(obj);
  p->my_type = static_cast<AnalObjType>(a1);
  p->fs_tag = 0;
  std::snprintf(p->fs_model, sizeof(p->fs_model), "%s", name);
  return obj;
}

OdcReturnVal
analysis_free(ODC_METHOD_PARAMS)
{
  return OdcSendSuper(self, &AnalysisClassRec, "free", 0, 0, 0, 0, 0);
}

OdcReturnVal
analysis_fs_tag(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(static_cast<long>(part(self)->fs_tag));
}

OdcReturnVal
analysis_set_fs_tag(ODC_METHOD_PARAMS)
{
  part(self)->fs_tag = static_cast<int>(a1);
  return 1;
}

OdcReturnVal
stags_new(ODC_METHOD_PARAMS)
{
  // The caller's first argument, the name, moves to second place because analysis_new expects the
  // type first. Registration as the current object happens there too.
  return OdcSendSuper(self, &AnalSTAGSFactoryRec, "new", aoSTAGS, a1, 0, 0, 0);
}

OdcReturnVal
stags_free(ODC_METHOD_PARAMS)
{
  return OdcSendSuper(self, &AnalSTAGSClassRec, "free", 0, 0, 0, 0, 0);
}

OdcReturnVal
stags_define_cplr(ODC_METHOD_PARAMS)
{
  return ait_define_cplr_model(self, static_cast<const DgbRunSTAGS *>(OdcArgToPtr(a1)),
                               static_cast<const STAGSInpData *>(OdcArgToPtr(a2)));
}

OdcReturnVal
stags_get_solution(ODC_METHOD_PARAMS)
{
  return ait_get_solution(part(self));
}

OdcReturnVal
stags_map_ait(ODC_METHOD_PARAMS)
{
  // STAGS numbers start at 1. A number outside 1..map_len, a missing map or a slot that no element
  // filled all give 0, and the method still returns 1.
  const long s = a1;
  int *out = static_cast<int *>(OdcArgToPtr(a2));
  *out = aom.map_sa && s >= 1 && s <= aom.map_len ? aom.map_sa[s - 1] : 0;
  return 1;
}

OdcReturnVal
stags_map_stag(ODC_METHOD_PARAMS)
{
  int *out = static_cast<int *>(OdcArgToPtr(a2));
  // The element is first turned into its number n, since map_as is indexed by number. The output
  // is zeroed before the lookup, so each failure reads as "not seen by STAGS".
  aitElem n = 0;
  *out = 0;
  if (AitGetElemNum(a1, &n) == 1 && aom.map_as && n >= 1 && n <= aom.map_len)
    *out = aom.map_as[n - 1];
  return 1;
}

const OdcSelEntry analysis_sels[] = {
    {"free", analysis_free}, {"fsTag", analysis_fs_tag}, {"setFsTag", analysis_set_fs_tag}};
// Offsets count from the start of the whole record, hence the sum of the part's offset and the
// field's offset within the part.
const OdcInstItem analysis_items[] = {
    {"fs_model[80]", offsetof(AnalysisRec, analysis) + offsetof(AnalysisPart, fs_model)},
    {"my_type", offsetof(AnalysisRec, analysis) + offsetof(AnalysisPart, my_type)},
    {"fs_tag", offsetof(AnalysisRec, analysis) + offsetof(AnalysisPart, fs_tag)}};
const OdcSelEntry analysis_factory_sels[] = {{"new", analysis_new}};

const OdcSelEntry stags_sels[] = {{"free", stags_free},
                                  {"defineCplrModel", stags_define_cplr},
                                  {"getSolution", stags_get_solution},
                                  {"mapAitElNum", stags_map_ait},
                                  {"mapStagElNum", stags_map_stag}};
const OdcInstItem stags_items[] = {
    {"empty", offsetof(AnalSTAGSRec, stags) + offsetof(AnalSTAGSPart, empty)}};
const OdcSelEntry stags_factory_sels[] = {{"new", stags_new}};

} // namespace

ODC_DEFINE_CLASS(Analysis,
                 "Analysis",
                 OdcObject,
                 sizeof(AnalysisRec),
                 analysis_sels,
                 std::size(analysis_sels),
                 analysis_items,
                 std::size(analysis_items),
                 analysis_factory_sels,
                 std::size(analysis_factory_sels));

ODC_DEFINE_CLASS(AnalSTAGS,
                 "AnalSTAGS",
                 Analysis,
                 sizeof(AnalSTAGSRec),
                 stags_sels,
                 std::size(stags_sels),
                 stags_items,
                 std::size(stags_items),
                 stags_factory_sels,
                 std::size(stags_factory_sels));

AnalysisPart *
ait_ao_part(OdcObject obj)
{
  return obj ? part(obj) : nullptr;
}

void
AitSetAO(OdcObject obj)
{
  // Only stores the handle. Releasing a previous object is up to the caller, as analysis_new does.
  aom.ao = obj;
  aom.ao_exists = 1;
}

OdcObject
AitAO(void)
{
  return aom.ao;
}

int
AitAOExists(void)
{
  return aom.ao_exists;
}

int
AitSTAGInitialize(aitMode mode)
{
  // The maps are built from the element count and topologies, so the model must be initialized
  // first.
  if (AitInitialize(mode) != 1)
    return 0;
  return BuildElemMap();
}

void
AitSTAGDone(void)
{
  FreeElemMap();
}

int
BuildElemMap(void)
{
  FreeElemMap();
  int n = 0;
  AitGetNumElements(&n);
  if (n > 0) {
    // Both arrays have room for every element and start at zero, the value that means "no
    // counterpart". With no elements nothing is allocated and the build still succeeds.
    aom.map_sa = static_cast<int *>(utl_calloc(n, sizeof(int)));
    aom.map_as = static_cast<int *>(utl_calloc(n, sizeof(int)));
    if (!aom.map_sa || !aom.map_as) {
      FreeElemMap();
      return 0;
    }
  }
  aom.map_len = n;
  int s = 0;
  // Triangles first, then quadrilaterals and pentagons, each in element order.
  for (int pass = 0; pass < 2; pass++)
    for (aitElem el = 1; el <= n; el++) {
      AitCoreTopologyType t = static_cast<AitCoreTopologyType>(-1);
      AitGetCoreTopology(el, &t);
      const bool take = pass == 0 ? t == aitTRIANGLE : t == aitQUADRILATERAL || t == aitPENTAGONAL;
      aitElem num = 0;
      if (!take || AitGetElemNum(el, &num) != 1)
        continue;
      // For elements 1 quadrilateral, 2 triangle and 3 quadrilateral, numbered alike, the first
      // pass gives element 2 the STAGS number 1, and the second gives elements 1 and 3 the numbers
      // 2 and 3. map_sa becomes 2, 1, 3 and map_as becomes 2, 1, 3. Raising s between the two
      // stores turns the 0-based slot into the 1-based number.
      aom.map_sa[s] = static_cast<int>(num);
      s++;
      aom.map_as[num - 1] = s;
    }
  return 1;
}

void
FreeElemMap(void)
{
  ait_free(aom.map_sa);
  ait_free(aom.map_as);
  // Cleared pointers and a zero length make later lookups answer 0 and allow a repeated call.
  aom.map_sa = nullptr;
  aom.map_as = nullptr;
  aom.map_len = 0;
}

int
OpenFile(const char *base, const char *ext, const char *mode, FILE **fp)
{
  *fp = nullptr;
  char name[80];
  // snprintf returns the length the full name needs, so a name that would be cut is refused
  // instead of opening a different file. A base of 74 characters with an extension of 4 makes 79
  // and just fits.
  const int len = std::snprintf(name, sizeof(name), "%s.%s", base ? base : "", ext ? ext : "");
  if (len < 0 || len >= static_cast<int>(sizeof(name)))
    return 0;
  *fp = std::fopen(name, mode);
  return *fp ? 1 : 0;
}

long
GetCurTimeSecs(void)
{
  const time_t t = aom.clock(nullptr);
  // A clock failure, reported as -1, becomes 0.
  return t == static_cast<time_t>(-1) ? 0 : static_cast<long>(t);
}

void
ait_set_clock(time_t (*clock)(time_t *))
{
  // A null argument restores the standard time function.
  aom.clock = clock ? clock : time;
}
