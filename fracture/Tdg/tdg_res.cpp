// Contexts, the "tdg" resources and the polygon colour tables: per distinct polygon colour a
// ramp of pixels from bright (level 0) to dark, from which the renderer picks a polygon's level.
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <vector>

#include <X11/Xlibint.h> // close hooks of a display connection
#undef min
#undef max

#include "Tdg/tdg_int.h"
#include "Utl/utl_mm.h"

namespace {

// State shared by all contexts: the resources, which are read once, and the colour tables. The
// num_ counters tell what is in use and the room_ counters what is allocated; clearing the former
// empties a table without giving up its memory.
struct ResState {
  bool filled;
  TdgResources res;
  TdgVertex light[3];
  float light_frac[3];
  float ambient_frac;
  // The last colour model converted successfully, used again when a later name is unknown.
  TdgColorModel last_model;
  // Growable colour tables shared by all contexts.
  TdgPolyColorRec *colors;
  // Each colour entry holds the index of its first pixel in pixels, so a polygon's pixel is found
  // at base + level.
  int num_colors, room_colors;
  Pixel *pixels;
  int num_pixels, room_pixels;
  // Says that ps_base has been filled by _TdgXPSShade. It must be cleared whenever the colour
  // table is emptied, because the bases would then be out of date.
  bool ps_matched;
  int ps_base[10];
};

ResState R = {};

// Length of every ramp once a second colour exists. The renderer works with a single level count,
// so all ramps must agree.
constexpr int further_levels = 20;

// The position of a name is cast to TdgColorModel, so the order must match the enumeration.
const char *const model_names[4] = {"notspecified", "pseudocolor", "truecolor", "grayscale"};

// String defaults pass through the Xt converters when the resources are fetched, so the "3DCoord"
// converter must be registered before that. Immediate defaults are stored as they are. Defaults
// changed here should also be changed in builtin_defaults, which repeats them for runs without a
// toplevel widget.
XtResource resources[] = {
    {const_cast<String>("tdgUsePixmap"), const_cast<String>("TdgUsePixmap"), XtRBoolean,
     sizeof(Boolean), XtOffsetOf(TdgResources, use_pixmap), XtRString, (XtPointer) "no"},
    {const_cast<String>("tdgLight0"), const_cast<String>("TdgLight0"),
     const_cast<String>("3DCoord"), sizeof(TdgVertex), XtOffsetOf(TdgResources, light_0), XtRString,
     (XtPointer) "0.0 0.0 1.0"},
    {const_cast<String>("tdgLight1"), const_cast<String>("TdgLight1"),
     const_cast<String>("3DCoord"), sizeof(TdgVertex), XtOffsetOf(TdgResources, light_1), XtRString,
     (XtPointer) "-1.0 -1.0 1.0"},
    {const_cast<String>("tdgLight2"), const_cast<String>("TdgLight2"),
     const_cast<String>("3DCoord"), sizeof(TdgVertex), XtOffsetOf(TdgResources, light_2), XtRString,
     (XtPointer) "1.0 1.0 1.0"},
    {const_cast<String>("tdgVectColor"), const_cast<String>("TdgVectColor"), XtRPixel,
     sizeof(Pixel), XtOffsetOf(TdgResources, def_vect_color), XtRString, (XtPointer) "#f29902"},
    {const_cast<String>("tdgPolyColor"), const_cast<String>("TdgPolyColor"), XtRPixel,
     sizeof(Pixel), XtOffsetOf(TdgResources, def_poly_color), XtRString, (XtPointer) "#b2bfcc"},
    {const_cast<String>("colorModel"), const_cast<String>("ColorModel"),
     const_cast<String>("TdgColorModel"), sizeof(TdgColorModel),
     XtOffsetOf(TdgResources, color_model), XtRImmediate, (XtPointer)TdgNotSpecified},
    {const_cast<String>("numColorLevels"), const_cast<String>("NumColorLevels"), XtRInt,
     sizeof(int), XtOffsetOf(TdgResources, num_levels), XtRImmediate, (XtPointer)20},
    {const_cast<String>("minThreshold"), const_cast<String>("MinThreshold"), XtRFloat,
     sizeof(float), XtOffsetOf(TdgResources, min_threshold), XtRString, (XtPointer) "0.2"},
    {const_cast<String>("maxThreshold"), const_cast<String>("MaxThreshold"), XtRFloat,
     sizeof(float), XtOffsetOf(TdgResources, max_threshold), XtRString, (XtPointer) "1.0"},
    {const_cast<String>("tdgLightFrac0"), const_cast<String>("TdgLightFrac0"), XtRFloat,
     sizeof(float), XtOffsetOf(TdgResources, light_0frac), XtRString, (XtPointer) "0.4"},
    {const_cast<String>("tdgLightFrac1"), const_cast<String>("TdgLightFrac1"), XtRFloat,
     sizeof(float), XtOffsetOf(TdgResources, light_1frac), XtRString, (XtPointer) "0.25"},
    {const_cast<String>("tdgLightFrac2"), const_cast<String>("TdgLightFrac2"), XtRFloat,
     sizeof(float), XtOffsetOf(TdgResources, light_2frac), XtRString, (XtPointer) "0.25"},
    {const_cast<String>("tdgAmbientFrac"), const_cast<String>("TdgAmbientFrac"), XtRFloat,
     sizeof(float), XtOffsetOf(TdgResources, ambient_frac), XtRString, (XtPointer) "0.1"},
    {const_cast<String>("tdgDefaultVectColor"), const_cast<String>("TdgDefaultVectColor"),
     const_cast<String>("3DCoord"), sizeof(TdgVertex), XtOffsetOf(TdgResources, default_vect_color),
     XtRString, (XtPointer) "0.95 0.6 0.01"},
    {const_cast<String>("tdgDefaultPolyColor"), const_cast<String>("TdgDefaultPolyColor"),
     const_cast<String>("3DCoord"), sizeof(TdgVertex), XtOffsetOf(TdgResources, default_poly_color),
     XtRString, (XtPointer) "0.695 0.746 0.797"},
    {const_cast<String>("tdgDiffuseCoeff"), const_cast<String>("TdgDiffuseCoeff"), XtRFloat,
     sizeof(float), XtOffsetOf(TdgResources, diffuse_coeff), XtRString, (XtPointer) "0.8"},
    {const_cast<String>("tdgAmbientCoeff"), const_cast<String>("TdgAmbientCoeff"), XtRFloat,
     sizeof(float), XtOffsetOf(TdgResources, ambient_coeff), XtRString, (XtPointer) "0.2"},
    {const_cast<String>("tdgNumLights"), const_cast<String>("TdgNumLights"), XtRInt, sizeof(int),
     XtOffsetOf(TdgResources, num_lights), XtRImmediate, (XtPointer)1},
    {const_cast<String>("tdgHiddenlineCode"), const_cast<String>("TdgHiddenlineCode"), XtRInt,
     sizeof(int), XtOffsetOf(TdgResources, hiddenline_code), XtRImmediate, (XtPointer)1},
    {const_cast<String>("tdgHackflipRB"), const_cast<String>("TdgHackflipRB"), XtRBoolean,
     sizeof(Boolean), XtOffsetOf(TdgResources, hack_flipRB), XtRString, (XtPointer) "no"},
    {const_cast<String>("tdgDepthcue"), const_cast<String>("TdgDepthcue"), XtRBoolean,
     sizeof(Boolean), XtOffsetOf(TdgResources, depthcueing), XtRString, (XtPointer) "no"},
};

void
conversion_warning(Display *dpy, const char *type, const char *text)
{
  String params[1] = {const_cast<String>(text)};
  Cardinal n = 1;
  XtAppWarningMsg(XtDisplayToApplicationContext(dpy), "conversionError", type, "TdgError", "%s",
                  params, &n);
}

// Follows the Xt converter protocol. If the caller supplies storage, the value goes there, or the
// needed size is reported with False when the space is too small. Without storage the result
// points to a static variable, one per type T, which the next such conversion overwrites.
template <typename T>
Boolean
store(XrmValue *to, const T &value)
{
  static T result;
  if (to->addr) {
    if (to->size < sizeof(T)) {
      to->size = sizeof(T);
      return False;
    }
    *reinterpret_cast<T *>(to->addr) = value;
  } else {
    result = value;
    to->addr = reinterpret_cast<XPointer>(&result);
  }
  to->size = sizeof(T);
  return True;
}

Boolean
cvt_color_model(Display *dpy, XrmValue *, Cardinal *, XrmValue *from, XrmValue *to, XtPointer *)
{
  const char *s = reinterpret_cast<const char *>(from->addr);
  // The length limit keeps the lower-case copy and its terminating zero within low[32].
  if (!s || strlen(s) > 29)
    return False;
  char low[32];
  size_t i = 0;
  for (; s[i]; ++i)
    low[i] = char(tolower((unsigned char)s[i]));
  low[i] = 0;
  int found = -1;
  for (int k = 0; k < 4; ++k)
    if (strcmp(low, model_names[k]) == 0)
      found = k;
  // An unknown name gives a warning but not a failure: the conversion goes on with the last valid
  // model.
  if (found < 0)
    conversion_warning(dpy, "tdgColorModel", s);
  else
    R.last_model = TdgColorModel(found);
  return store(to, R.last_model);
}

Boolean
cvt_3dcoord(Display *dpy, XrmValue *, Cardinal *, XrmValue *from, XrmValue *to, XtPointer *)
{
  const char *s = reinterpret_cast<const char *>(from->addr);
  TdgVertex v{};
  // All three numbers are required. With fewer the conversion fails, and Xt falls back to the
  // default of the resource.
  if (!s || sscanf(s, "%f %f %f", &v.x, &v.y, &v.z) < 3) {
    conversion_warning(dpy, "tdg3DCoord", s ? s : "");
    return False;
  }
  return store(to, v);
}

// Values for running without a toplevel widget. The two pixel resources stay zero, as a colour
// name cannot become a pixel without a display.
void
builtin_defaults(TdgResources &r)
{
  r = TdgResources{};
  r.light_0 = {0, 0, 1};
  r.light_1 = {-1, -1, 1};
  r.light_2 = {1, 1, 1};
  r.color_model = TdgNotSpecified;
  r.num_levels = 20;
  r.min_threshold = 0.2f;
  r.max_threshold = 1.0f;
  r.light_0frac = 0.4f;
  r.light_1frac = 0.25f;
  r.light_2frac = 0.25f;
  r.ambient_frac = 0.1f;
  r.default_vect_color = {0.95f, 0.6f, 0.01f};
  r.default_poly_color = {0.695f, 0.746f, 0.797f};
  r.diffuse_coeff = 0.8f;
  r.ambient_coeff = 0.2f;
  r.num_lights = 1;
  r.hiddenline_code = 1;
}

// Looks up the RGB value of a pixel in the colormap of the toplevel widget. Without that widget it
// returns false and leaves xc untouched, so callers need another source.
bool
query(Pixel p, XColor *xc)
{
  if (!toplevel)
    return false;
  xc->pixel = p;
  XQueryColor(XtDisplay(toplevel), toplevel->core.colormap, xc);
  return true;
}

void
grow_pixels(int need)
{
  if (need <= R.room_pixels)
    return;
  int room = R.room_pixels ? R.room_pixels : 256;
  // Doubles as often as necessary, because a whole ramp is added at once.
  while (room < need)
    room *= 2;
  R.pixels = static_cast<Pixel *>(utl_realloc(R.pixels, size_t(room) * sizeof(Pixel)));
  R.room_pixels = room;
}

void
grow_colors(int need)
{
  if (need <= R.room_colors)
    return;
  // A single doubling is enough because callers add one entry at a time.
  int room = R.room_colors ? R.room_colors * 2 : 16;
  R.colors =
      static_cast<TdgPolyColorRec *>(utl_realloc(R.colors, size_t(room) * sizeof(TdgPolyColorRec)));
  R.room_colors = room;
}

// Allocates levels pixels from the base components C (16 bit) into the table at first.
void
alloc_ramp(Display *dpy, const unsigned c16[3], int levels, int first)
{
  // Room for the complete ramp is made first. The caller has to update num_pixels itself.
  grow_pixels(first + levels);
  const TdgResources &r = R.res;
  double step[3], top[3];
  for (int k = 0; k < 3; ++k) {
    // Brightness falls linearly from max_threshold towards min_threshold. A component of 50000
    // with thresholds 1.0 and 0.2 and 20 levels starts at 50000 and drops by about 2000 per level.
    // The last level is about 12000, one step above the minimum of 10000.
    top[k] = c16[k] * double(r.max_threshold);
    step[k] = (c16[k] * double(r.min_threshold) - top[k]) / levels;
  }
  for (int i = 0; i < levels; ++i) {
    Pixel p = 0;
    // Without a display the entries are still written, as zero, so indices and counts work the
    // same in tests.
    if (dpy) {
      XColor xc{};
      xc.red = (unsigned short)(long(i * step[0] + top[0]));
      xc.green = (unsigned short)(long(i * step[1] + top[1]));
      xc.blue = (unsigned short)(long(i * step[2] + top[2]));
      xc.flags = DoRed | DoGreen | DoBlue;
      Colormap cmap = DefaultColormap(dpy, 0);
      // If the colormap has no cell left, black takes the place of the colour and the ramp keeps
      // its length.
      p = XAllocColor(dpy, cmap, &xc) ? xc.pixel : BlackPixel(dpy, 0);
    }
    R.pixels[first + i] = p;
  }
}

// Chooses the colour of ramp 0: white for the grey model, otherwise the pixel from the resources,
// and the default RGB triple when that pixel cannot be queried.
void
ramp0_base(Display *dpy, unsigned c16[3])
{
  XColor xc{};
  if (R.res.color_model == TdgGrayScale) {
    c16[0] = c16[1] = c16[2] = 0xFFFF;
  } else if (dpy && query(R.res.def_poly_color, &xc)) {
    c16[0] = xc.red;
    c16[1] = xc.green;
    c16[2] = xc.blue;
  } else {
    const TdgVertex &d = R.res.default_poly_color;
    c16[0] = unsigned(d.x * 65535);
    c16[1] = unsigned(d.y * 65535);
    c16[2] = unsigned(d.z * 65535);
  }
}

void
build_ramp0(Display *dpy)
{
  unsigned c16[3];
  ramp0_base(dpy, c16);
  grow_colors(1);
  // The colour of the entry comes from the high byte of each component.
  R.colors[0].c = {float(c16[0] >> 8) / 255, float(c16[1] >> 8) / 255, float(c16[2] >> 8) / 255};
  R.colors[0].base = 0;
  // The default colour gets exactly the floats stored in the entry, since _TdgXBaseColor compares
  // colours without any tolerance.
  tdg_set_default_poly_color(R.colors[0].c);
  // At least one level, as alloc_ramp divides by this number.
  int levels = R.res.num_levels > 0 ? R.res.num_levels : 1;
  alloc_ramp(dpy, c16, levels, 0);
  R.num_colors = 1;
  R.num_pixels = levels;
}

Display *
colour_display(TdgCtxPtr ctx)
{
  Display *dpy = tdg_display(ctx);
  return dpy;
}

// The colour cells of the tables, the pixels read from the resources and the stipples belong to
// the display connection of the first window. When it closes they are forgotten, so that a
// window on a later connection (which may even get the same Display address) makes its own.
Display *colours_dpy = nullptr;
// Connections told to report their closing.
std::vector<Display *> watched;

// Xlib calls this while the connection is being closed. Nothing is freed on the server, since the
// cells and pixmaps go with the connection; the tables are only marked empty.
int
display_closing(Display *dpy, XExtCodes *)
{
  watched.erase(std::remove(watched.begin(), watched.end(), dpy), watched.end());
  // Closing another connection leaves the tables alone, because their pixels belong to
  // colours_dpy.
  if (dpy != colours_dpy)
    return 0;
  colours_dpy = nullptr;
  // The resources contain pixels of the closed display, so they must be read again as well.
  R.filled = false;
  R.num_colors = 0;
  R.num_pixels = 0;
  R.ps_matched = false;
  tdg_render_forget_pixmaps();
  return 0;
}

void
watch_display(Display *dpy)
{
  if (std::find(watched.begin(), watched.end(), dpy) == watched.end()) {
    // XAddExtension needs no extension in the server. It only reserves a slot in this connection,
    // to which the close hook is attached.
    XExtCodes *codes = XAddExtension(dpy);
    if (!codes)
      return;
    XESetCloseDisplay(dpy, codes->extension, display_closing);
    watched.push_back(dpy);
  }
  // The first connection becomes the owner of the tables and remains so until it closes.
  if (!colours_dpy)
    colours_dpy = dpy;
}

} // namespace

Display *
tdg_display(TdgCtxPtr ctx)
{
  return (ctx && ctx->widget) ? XtDisplay(ctx->widget) : nullptr;
}

// Registered without caching, so every conversion calls cvt_3dcoord anew.
void
tdg_add_3dcoord_converter(void)
{
  XtSetTypeConverter(XtRString, "3DCoord", cvt_3dcoord, nullptr, 0, XtCacheNone, nullptr);
}

// Reads the resources on the first call and afterwards returns the same record. After
// display_closing or tdg_reset_library the next call reads them again.
TdgResourcePtr
_TdgGetResources(void)
{
  if (R.filled)
    return &R.res;
  // The built-in values come first, so the record is usable when there is no toplevel widget.
  builtin_defaults(R.res);
  if (toplevel) {
    XrmStringToQuark("notspecified");
    XrmStringToQuark("pseudocolor");
    XrmStringToQuark("truecolor");
    XrmStringToQuark("grayscale");
    // Both converters must be known before XtGetApplicationResources, which uses them for the
    // strings of the table and of the resource database.
    XtSetTypeConverter(XtRString, "TdgColorModel", cvt_color_model, nullptr, 0, XtCacheNone,
                       nullptr);
    tdg_add_3dcoord_converter();
    XtGetApplicationResources(toplevel, &R.res, resources, XtNumber(resources), nullptr, 0);
  }
  R.filled = true;
  // Starts with the level count of ramp 0. _TdgXBaseColor changes it when a second colour appears.
  R.res.cur_quantum = R.res.num_levels;
  R.light[0] = R.res.light_0;
  R.light[1] = R.res.light_1;
  R.light[2] = R.res.light_2;
  R.light_frac[0] = R.res.light_0frac;
  R.light_frac[1] = R.res.light_1frac;
  R.light_frac[2] = R.res.light_2frac;
  R.ambient_frac = R.res.ambient_frac;
  XColor xc{};
  // Queried components are 16 bit and are scaled to 0..1 here. If the query fails, the default
  // colours stay as they were.
  if (query(R.res.def_vect_color, &xc))
    tdg_set_default_vect_color({xc.red / 65535.f, xc.green / 65535.f, xc.blue / 65535.f});
  if (query(R.res.def_poly_color, &xc))
    tdg_set_default_poly_color({xc.red / 65535.f, xc.green / 65535.f, xc.blue / 65535.f});
  return &R.res;
}

// Returns the index of the first pixel of the colour's ramp and creates the ramp on first use. The
// renderer adds the level to this index.
int
_TdgXBaseColor(TdgCtxPtr ctx, TdgColor *c)
{
  Display *dpy = colour_display(ctx);
  _TdgGetResources();
  // Ramp 0 must exist before any other colour is added, since new ramps start behind its pixels.
  if (R.num_colors == 0)
    build_ramp0(dpy);
  for (int i = 0; i < R.num_colors; ++i)
    if (R.colors[i].c.r == c->r && R.colors[i].c.g == c->g && R.colors[i].c.b == c->b)
      return int(R.colors[i].base);
  // A second colour brings every ramp to the same number of levels; ramp 0 is rebuilt in its
  // first pixels (a longer ramp keeps its room, so the next ramp starts after it).
  if (R.num_colors == 1 && R.num_pixels != further_levels) {
    // The old cells are released before new ones are allocated, so both sets do not occupy the
    // colormap together.
    if (dpy && R.num_pixels > 0)
      XFreeColors(dpy, DefaultColormap(dpy, 0), R.pixels, R.num_pixels, 0);
    unsigned c16[3];
    ramp0_base(dpy, c16);
    alloc_ramp(dpy, c16, further_levels, 0);
    if (R.num_pixels < further_levels)
      R.num_pixels = further_levels;
  }
  grow_colors(R.num_colors + 1);
  // The reference is taken after grow_colors, which may move the table. The entry is counted at
  // once, but its pixels are added below.
  TdgPolyColorRec &e = R.colors[R.num_colors++];
  e.c = *c;
  // The new ramp starts at the first unused pixel. With two ramps of 20 in place the third colour
  // gets base 40.
  e.base = unsigned(R.num_pixels);
  // Each component is cut to 8 bits and moved to the high byte: 0.5 gives 127, then 32512. The low
  // byte stays zero.
  unsigned c16[3] = {unsigned(int(c->r * 255)) << 8, unsigned(int(c->g * 255)) << 8,
                     unsigned(int(c->b * 255)) << 8};
  for (unsigned &v : c16)
    v &= 0xFFFF;
  alloc_ramp(dpy, c16, further_levels, R.num_pixels);
  R.num_pixels += further_levels;
  // From here on the renderer spreads the shades over this number of levels for all colours, ramp
  // 0 included.
  R.res.cur_quantum = further_levels;
  return int(e.base);
}

// Maps ten fixed colours to grey values by way of their base index. The colours are compared
// exactly, so a slightly different value does not match.
float
_TdgXPSShade(unsigned base)
{
  static const struct {
    TdgColor c;
    float gray;
  } list[10] = {
      {{0.369f, 0.427f, 0.596f}, 1.0f}, {{0.376f, 0.329f, 0.525f}, 0.9f},
      {{0.369f, 0.227f, 0.396f}, 0.8f}, {{0.388f, 0.2f, 0.2f}, 0.7f},
      {{0.439f, 0.259f, 0.11f}, 0.6f},  {{0.498f, 0.388f, 0.086f}, 0.5f},
      {{0.529f, 0.498f, 0.0f}, 0.4f},   {{0.549f, 0.62f, 0.2f}, 0.3f},
      {{0.498f, 0.62f, 0.396f}, 0.2f},  {{0.349f, 0.427f, 0.188f}, 0.1f},
  };
  // The table is searched once and the bases are remembered. The match is repeated only after the
  // colour table has been emptied.
  if (!R.ps_matched) {
    for (int k = 0; k < 10; ++k) {
      // -1 marks a listed colour that is not in the table, so that it cannot be confused with base
      // 0, which belongs to ramp 0.
      R.ps_base[k] = -1;
      for (int i = 0; i < R.num_colors; ++i)
        if (R.colors[i].c.r == list[k].c.r && R.colors[i].c.g == list[k].c.g &&
            R.colors[i].c.b == list[k].c.b)
          R.ps_base[k] = int(R.colors[i].base);
    }
    R.ps_matched = true;
  }
  for (int k = 0; k < 10; ++k)
    if (R.ps_base[k] >= 0 && unsigned(R.ps_base[k]) == base)
      return list[k].gray;
  // A base that belongs to none of the listed colours gets full brightness.
  return 1.0f;
}

TdgXStructure
tdg_structures(TdgCtxPtr ctx)
{
  return ctx ? ctx->struct_head : nullptr;
}

bool
tdg_is_default_ref(TdgCtxPtr ctx, const TdgXStructRef *ref)
{
  return ctx && ref && (ref == ctx->def_vect || ref == ctx->def_poly);
}

Pixmap
tdg_pixmap(TdgCtxPtr ctx)
{
  return ctx ? ctx->pixmap : 0;
}

TdgCtxPtr
tdg_new_ctx(Widget widget)
{
  auto *c = static_cast<TdgCtxPtr>(utl_malloc(sizeof(TdgCtx)));
  c->widget = widget;
  c->vect_on_off = c->poly_on_off = 1;
  // No shade has been set in the GC yet. -1 matches no index, so the first polygon sets its
  // colour.
  c->cur_shade = -1;
  _TdgGetResources();
  // Without a widget ramp 0 is built here with zero pixels. With one it is left to
  // TdgMakeTDGWindow, which has the display needed for real colour cells.
  if (!widget && R.num_colors == 0)
    build_ramp0(nullptr);
  c->camera = tdg_initial_camera();
  // The matrix is computed from the camera, so the camera must be set first.
  _TdgCompCtm(&c->camera, c->ctm);
  TdgSegInitialize(c);
  return c;
}

// Creates the context for a window in a fixed order: the close hook, the shared resources, the
// stipples, the GCs, and finally size and camera. It returns null without a display or a widget.
TdgCtxPtr
TdgMakeTDGWindow(
    Display *dpy, Window win, Widget widget, int x, int y, int w, int h, unsigned long back_c)
{
  if (!dpy || !widget)
    return nullptr;
  watch_display(dpy);
  TdgCtxPtr c = tdg_new_ctx(widget);
  TdgRenderInitialize(c);
  XGCValues v{};
  // R.res has been filled by tdg_new_ctx above, so the pixel can be used here.
  v.foreground = R.res.def_vect_color;
  c->vect_gc = XCreateGC(dpy, win, GCForeground, &v);
  // Only the first window builds ramp 0. Later ones share the existing tables.
  if (R.num_colors == 0)
    build_ramp0(dpy);
  v = XGCValues{};
  v.fill_style = FillOpaqueStippled;
  // With the even-odd rule, areas an outline covers twice stay unpainted.
  v.fill_rule = EvenOddRule;
  c->poly_gc = XCreateGC(dpy, win, GCFillStyle | GCFillRule, &v);
  c->cur_shade = -1;
  v = XGCValues{};
  v.foreground = back_c;
  v.fill_style = FillOpaqueStippled;
  c->pixmap_gc = XCreateGC(dpy, win, GCForeground | GCFillStyle, &v);
  c->drawable = win;
  TdgSetWindowSize(c, x, y, w, h);
  // The camera is passed as a copy, so TdgCamera does not read from the record it belongs to.
  TdgCameraAtts cam = c->camera;
  TdgFlags all = 127;
  TdgCamera(c, &cam, &all);
  return c;
}

// Frees what the context owns on the server and then its record. The window in drawable came from
// the caller and is not destroyed, and the colour tables and stipples stay for other contexts.
void
TdgDestroyCtx(TdgContext *c)
{
  if (!c)
    return;
  Display *dpy = tdg_display(c);
  if (dpy) {
    if (c->pixmap)
      XFreePixmap(dpy, c->pixmap);
    if (c->vect_gc)
      XFreeGC(dpy, c->vect_gc);
    if (c->poly_gc)
      XFreeGC(dpy, c->poly_gc);
    if (c->pixmap_gc)
      XFreeGC(dpy, c->pixmap_gc);
  }
  utl_free(c);
}

// An index outside the pixels in use gives 0, so the caller cannot read past the table.
Pixel
tdg_poly_pixel(int i)
{
  return (i >= 0 && i < R.num_pixels) ? R.pixels[i] : 0;
}

int
tdg_num_poly_alloced()
{
  return R.num_pixels;
}

int
tdg_num_poly_colors()
{
  return R.num_colors;
}

// The pointer is valid until the next new colour, because growing the table may move it. An index
// out of range gives null.
const TdgPolyColorRec *
tdg_poly_color(int i)
{
  return (i >= 0 && i < R.num_colors) ? &R.colors[i] : nullptr;
}

// Loads the resources if necessary, so the lights can be asked for before any context exists.
const TdgVertex *
tdg_lights()
{
  _TdgGetResources();
  return R.light;
}

const float *
tdg_light_fracs()
{
  _TdgGetResources();
  return R.light_frac;
}

float
tdg_ambient_frac()
{
  _TdgGetResources();
  return R.ambient_frac;
}

// Only marks the state as empty: the tables keep their memory and are filled again on the next
// use. No colour cells are released on a display.
void
tdg_reset_library()
{
  R.filled = false;
  R.num_colors = 0;
  R.num_pixels = 0;
  R.ps_matched = false;
  R.last_model = TdgNotSpecified;
  tdg_set_default_vect_color({0.95f, 0.6f, 0.01f});
  tdg_set_default_poly_color({0.95f, 0.6f, 0.01f});
}
