// The display resources of the modelling window with their String-to-gswTopFlag converter, and
// the level that the Model dialog shows.
#include "Ugn/ugn_gsw.h"

#include <cctype>
#include <cstring>

#include "Xtk/xtk_host.h"

// Keeps the display settings of the modelling window: vertex, edge and face flags for each model
// level, crack and mesh switches, and the number of the level on show. The first GswGetResources
// call that finds a toplevel widget registers the string converter, reads the resources and stores
// them; later calls return a copy of that stored record. SetDspObj stores a level number in
// model_DB_data, and GetDspObj turns a hierarchy level into the same numbering.
int model_DB_data = 0;

namespace {

XrmQuark q_verts, q_edges, q_faces;

#define GSW_OFFSET(field) XtOffsetOf(GswResources, field)
// The default is given as a String, so it passes through the gswTopFlag converter too: a level
// without a setting of its own shows vertices, edges and faces.
#define GSW_LEVEL(name, field)                                                                     \
  {                                                                                                \
    const_cast<char *>(name), const_cast<char *>("gswPresentFlags"),                               \
        const_cast<char *>("gswTopFlag"), sizeof(gswTopFlag), GSW_OFFSET(field),                   \
        const_cast<char *>(XtRString),                                                             \
        reinterpret_cast<XtPointer>(const_cast<char *>("verts edges faces"))                       \
  }
#define GSW_INT(name, cls, field, value)                                                           \
  {                                                                                                \
    const_cast<char *>(name), const_cast<char *>(cls), const_cast<char *>(XtRInt), sizeof(int),    \
        GSW_OFFSET(field), const_cast<char *>(XtRString),                                          \
        reinterpret_cast<XtPointer>(const_cast<char *>(value))                                     \
  }

XtResource gsw_resources[] = {
    GSW_LEVEL("gswGEOPresentFlags", GEOdefault),
    GSW_LEVEL("gswSDMPresentFlags", SDMdefault),
    GSW_LEVEL("gswSRGPresentFlags", SRGdefault),
    GSW_LEVEL("gswSDVPresentFlags", SDVdefault),
    GSW_LEVEL("gswMSHPresentFlags", MSHdefault),
    GSW_INT("gswCrkFacesPresentFlag", "GswCrkFacesPresentFlag", crackFaces, "1"),
    GSW_INT("gswCrkEdgesPresentFlag", "GswCrkEdgesPresentFlag", crackEdges, "1"),
    GSW_INT("gswCrkVertsPresentFlag", "GswCrkVertsPresentFlag", crackVerts, "1"),
    GSW_INT("gswFEMPresentFlag", "GswFEMPresentFlag", FE_mesh, "0"),
};

GswResources resources = {};
bool resources_read = false;

void
make_quarks()
{
  q_verts = XrmStringToQuark("verts");
  q_edges = XrmStringToQuark("edges");
  q_faces = XrmStringToQuark("faces");
}

} // namespace

void
CvtStringTogswTopFlag(XrmValuePtr, Cardinal *, XrmValuePtr fromVal, XrmValuePtr toVal)
{
  // The result points at this one static record, so the next conversion overwrites it; a direct
  // caller must copy the flags first.
  static gswTopFlag flags;
  if (!fromVal || !fromVal->addr || !toVal)
    return;
  // The converter can run before GswGetResources has made the quarks, so it makes them on demand.
  if (!q_verts)
    make_quarks();
  // Clearing matters because the record still holds the last conversion. "Edges verts" gives 1, 1,
  // 0.
  flags[0] = flags[1] = flags[2] = 0;
  const char *p = static_cast<const char *>(fromVal->addr);
  // Longer words match none of the three and are only warned about, cut to the buffer.
  char word[32];
  while (*p) {
    while (*p == ' ' || *p == '\t')
      ++p;
    if (!*p)
      break;
    size_t n = 0;
    while (*p && *p != ' ' && *p != '\t') {
      // Stores at most 31 characters, leaving room for the terminator, while p still moves past
      // the whole word.
      if (n + 1 < sizeof word)
        word[n++] = char(std::tolower(static_cast<unsigned char>(*p)));
      ++p;
    }
    word[n] = '\0';
    const XrmQuark q = XrmStringToQuark(word);
    if (q == q_verts)
      flags[0] = 1;
    else if (q == q_edges)
      flags[1] = 1;
    else if (q == q_faces)
      flags[2] = 1;
    else
      XtStringConversionWarning(word, "gswTopFlag");
  }
  toVal->size = sizeof flags;
  toVal->addr = reinterpret_cast<XPointer>(&flags);
}

GswResources
GswGetResources(void)
{
  // Without a toplevel the zeroed record is returned and nothing is marked as read, so a later
  // call tries again.
  if (!resources_read && toplevel) {
    make_quarks();
    // Must come before the resources are fetched, or the level entries could not be converted.
    XtAppAddConverter(XtWidgetToApplicationContext(toplevel), XtRString, "gswTopFlag",
                      CvtStringTogswTopFlag, nullptr, 0);
    XtGetApplicationResources(toplevel, &resources, gsw_resources, XtNumber(gsw_resources), nullptr,
                              0);
    resources_read = true;
  }
  return resources;
}

void
SetDspObj(DspObj n)
{
  // A number outside 0 to 4 leaves the displayed level as it was.
  if (n >= 0 && n <= 4)
    model_DB_data = n;
}

int
GetDspObj(Hchy_level level)
{
  switch (level) {
  case SDM:
    return 1;
  case SRG:
    return 2;
  case SDV:
    return 3;
  case MSH:
    return 4;
  default:
    return 0;
  }
}
