// The reading of the ASCII model script: its handlers, the value readers, the stack of open
// groups, and the model put back as it was after a failed read.
#include "Main/filezar.h"

#include "Main/main_int.h"

#include "Gobj/BzaPatch.h"
#include "Gobj/Group.h"
#include "Gobj/PlnPatch.h"
#include "Gobj/Point.h"
#include "Gobj/PolyCrv.h"
#include "Gobj/SplCrv.h"
#include "Gobj/SplPatch.h"
#include "Gobj/ZarObject.h"

#include "Odcp/odc_object.h"
#include "Utl/parse.h"
#include "Utl/utl_mm.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Slot 0 of the stack holds the model itself, so 100 slots leave room for 99 open groups.
constexpr int kStackSize = 100;
constexpr int kMinCoordRoom = 100;
// From this script version on, patches carry their extra points and their interior flag.
constexpr int kExtraVersion = 203;

// What a failed read puts back: the model's name settings and the items it held.
struct ReadSnapshot {
  // Handles of the top-level items only, not copies: an undo can tell which items are new, but it
  // cannot bring back a changed one.
  std::vector<OdcObject> items;
  // Slots 0, 1 and 2 stand for points, curves and surfaces, here and in numbers; the model's
  // selectors use the same order counted from 1.
  std::string prefix, names[3];
  int numbers[3];
  int version;
};

struct ReaderState {
  OdcObject group_stack[kStackSize];
  int group_line[kStackSize]; ///< the line of each open group's start command
  // Index of the innermost open group; 0 means none is open and new items go straight to the
  // model.
  int group_stack_ptr;
  int version;
  // One buffer shared by successive coordinate lists and kept from read to read; num_alloced is
  // its room in coordinates.
  ZarCoord *l_coord;
  int num_alloced;
  ReadSnapshot *snapshot;
};
constinit ReaderState reader = {};

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

OdcReturnVal
send(OdcObject o, const char *sel, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return OdcSendMsg(o, sel, a1, a2, a3, a4, 0, 0);
}

OdcObject
model_obj()
{
  return reader.group_stack[0];
}

// New items go here, while point lookup and name generation use model_obj(), so a script inside a
// group can still name points through the model.
OdcObject
container()
{
  return reader.group_stack[reader.group_stack_ptr];
}

// The items of a word, given back to the word pool when the list goes out of scope.
struct Items {
  int argc = 0;
  char **argv = nullptr;
  bool ok = false;
  explicit Items(const char *word)
  {
    // The list is freed only after a successful split, so argv must not be used when ok is false.
    ok = SplitString(word, &argc, &argv) == 1;
  }
  ~Items()
  {
    if (ok)
      FreeArgList(argv);
  }
  // A copy would hold the same argv, and both destructors would free it.
  Items(const Items &) = delete;
  Items &operator=(const Items &) = delete;
};

// Screens a word before strtol or strtod sees it, which keeps out forms those accept, such as
// "inf" or "0x10". An empty word passes here; the number readers reject it because no digits are
// consumed.
bool
only_chars(const char *word, const char *allowed)
{
  for (const char *c = word; *c; ++c)
    if (!std::isdigit(static_cast<unsigned char>(*c)) && !std::strchr(allowed, *c))
      return false;
  return true;
}

bool
only_blanks(const char *s)
{
  return s[std::strspn(s, " \t")] == '\0';
}

bool
is_name(const char *word)
{
  return std::isalpha(static_cast<unsigned char>(word[0])) != 0;
}

std::vector<OdcObject>
top_items(OdcObject model)
{
  std::vector<OdcObject> items;
  // The list ends at a null handle and is freed here after its handles are copied; a null list
  // gives an empty vector.
  auto *list = reinterpret_cast<OdcObject *>(send(model, "itemList"));
  for (OdcObject *p = list; p && *p; ++p)
    items.push_back(*p);
  if (list)
    utl_free(list);
  return items;
}

const char *
text_or_empty(const char *s)
{
  return s ? s : "";
}

// --- define.

enum class Kind { Point, Line, Curve, Arc, Poly, Patch, TriPatch, PlnPatch };

struct KindRow {
  const char *word;
  Kind kind;
  // Selector sent to the model when the script leaves the name to be generated.
  const char *namer;
};
constexpr KindRow kKinds[] = {
    {"point", Kind::Point, "uniquePointName"},
    {"line", Kind::Line, "uniqueCurveName"},
    {"curve", Kind::Curve, "uniqueCurveName"},
    {"arc", Kind::Arc, "uniqueCurveName"},
    {"poly", Kind::Poly, "uniqueCurveName"},
    {"patch", Kind::Patch, "uniqueSurfaceName"},
    {"tri_patch", Kind::TriPatch, "uniqueSurfaceName"},
    {"pln_patch", Kind::PlnPatch, "uniqueSurfaceName"},
};

// The values of one define command, word by word.
struct Values {
  int argc;
  char **argv;
  // Index of the next unread word; take() moves it on and gives null once the words run out, so an
  // absent word shows up as a null.
  int next;
  const char *take()
  {
    return next < argc ? argv[next++] : nullptr;
  }
  bool more() const
  {
    return next < argc;
  }
};

bool
take_int(Values &v, int *out)
{
  const char *w = v.take();
  return w && GetInt(w, out);
}

bool
take_coords(Values &v, int *n, ZarCoord **coords)
{
  const char *w = v.take();
  return w && ZarGetCoordList(model_obj(), w, n, coords);
}

void
read_attributes(OdcObject obj, Values &v)
{
  // The attribute word is optional, and a bad one only prints a message: the define command still
  // succeeds.
  if (const char *w = v.take())
    if (!ZarSetAttList(obj, w))
      std::puts("Trouble reading attributes");
}

// The closed, big-arc and half-circle flags of an arc's last word: 0 none, 1 closed, 2 big,
// 3 a half circle (written with its middle point in place of its end).
int
arc_flag(const char *word)
{
  Items it(word);
  if (!it.ok || it.argc < 1)
    return 0;
  return std::strcmp(it.argv[0], "closed") == 0    ? 1
         : std::strcmp(it.argv[0], "bigarc") == 0  ? 2
         : std::strcmp(it.argv[0], "halfarc") == 0 ? 3
                                                   : 0;
}

// A curve the model refuses as a duplicate stays with the reader, which frees it.
void
add_curve(OdcObject curve, const char *name)
{
  if (!send(container(), "addCurve", static_cast<OdcArg>(curve), P(name)))
    send(curve, "free");
}

// The patch tail: the extra points (k of them, width ints each) and, from version 203 on, the
// flag word.
int
finish_patch(OdcObject patch, Values &v, int k, int width)
{
  OdcObject dup = 0;
  // A duplicate is dropped and counts as success; its extra points and flag word are then left
  // unread.
  if (send(container(), "duplicatePatch", static_cast<OdcArg>(patch), P(&dup))) {
    send(patch, "free");
    return 1;
  }
  // From here on the container has the patch, so the failures below return 0 without freeing it.
  send(container(), "addSurface", static_cast<OdcArg>(patch));
  if (k > 0) {
    const char *w = v.take();
    if (!w)
      return 0;
    // GetIntList cuts its input in place, so it works on a copy and the command's own word stays
    // whole.
    std::string list(w);
    std::vector<int> ints(size_t(k) * size_t(width));
    int count = 0;
    // The count includes pieces beyond the room, so a list that is too long fails like one that is
    // too short. With k = 3 and width 2, exactly 6 integers must be present.
    if (!GetIntList(list.data(), static_cast<int>(ints.size()), &count, ints.data()) ||
        count != k * width)
      return 0;
    send(patch, "insertExtraPoints", k, P(ints.data()));
  }
  if (reader.version >= kExtraVersion) {
    const char *w = v.take();
    if (!w)
      return 0;
    std::string flag(w);
    char last[32] = "";
    // Only the last piece matters, so "a interior" sets the flag as "interior" does. Other text
    // leaves it unset without failing, but a missing word fails the command.
    GetString(flag.data(), last, sizeof last);
    if (std::strcmp(last, "interior") == 0)
      send(patch, "setInteriorFlag", 1);
  }
  return 1;
}

} // namespace

void
ZarStartRead(OdcObject model)
{
  reader.version = 0;
  reader.group_stack_ptr = 0;
  reader.group_stack[0] = model;
  // Drops the snapshot of an earlier read that was never ended.
  delete reader.snapshot;
  reader.snapshot = nullptr;
  // Without a model instance no snapshot is taken, and zar_read_undo then does nothing.
  auto *rec = model ? static_cast<ZarObjectRec *>(OdcObjectInstance(model)) : nullptr;
  if (!rec)
    return;
  auto *snap = new ReadSnapshot{};
  snap->items = top_items(model);
  const ZarObjectPart &z = rec->zar;
  // The settings are copied as strings because configure commands may replace them during the
  // read; a null pointer becomes an empty string, since std::string cannot be built from null.
  snap->prefix = text_or_empty(z.name_prefix);
  snap->names[0] = text_or_empty(z.point_name);
  snap->names[1] = text_or_empty(z.curve_name);
  snap->names[2] = text_or_empty(z.surface_name);
  snap->numbers[0] = z.cur_point;
  snap->numbers[1] = z.cur_curve;
  snap->numbers[2] = z.cur_surface;
  snap->version = z.version;
  reader.snapshot = snap;
}

void
ZarEndRead(void)
{
  reader.group_stack_ptr = 0;
  // After this there is nothing to undo from, so zar_read_undo has to be called before ZarEndRead.
  delete reader.snapshot;
  reader.snapshot = nullptr;
}

void
zar_read_undo(void)
{
  ReadSnapshot *snap = reader.snapshot;
  const OdcObject model = model_obj();
  if (!snap || !model)
    return;
  // Walks a separate copy of the list, so deleting from the model does not disturb the loop. If
  // the snapshot held A and B and the model now holds A, B and C, only C goes.
  for (const OdcObject obj : top_items(model)) {
    bool kept = false;
    for (const OdcObject old : snap->items)
      kept = kept || old == obj;
    if (!kept) {
      // The item leaves the model before it is freed, so the model is not left holding a freed
      // handle.
      send(model, "delete", static_cast<OdcArg>(obj));
      send(obj, "free");
    }
  }
  send(model, "setNamePrefix", P(snap->prefix.c_str()));
  for (int k = 0; k < 3; ++k) {
    // Item codes run from 1: point, curve, surface, as in ZarCmdConfigure.
    send(model, "setItemName", k + 1, P(snap->names[k].c_str()));
    send(model, "setItemNumber", k + 1, snap->numbers[k]);
  }
  send(model, "setVersionNumber", snap->version);
  reader.group_stack_ptr = 0;
}

int
zar_read_open_group_line(void)
{
  // Slot 1 is the outermost open group, so its line is reported however deep the nesting. Ask
  // before ZarEndRead or zar_read_undo, as both reset the stack.
  return reader.group_stack_ptr > 0 ? reader.group_line[1] : 0;
}

int
GetInt(const char *word, int *out)
{
  // Signs are not in the allowed set, so "-5" is refused and a result is never negative.
  if (!word || !only_chars(word, " \t"))
    return 0;
  // strtol sets errno on overflow but does not clear it, so an old ERANGE would otherwise refuse a
  // good number.
  errno = 0;
  char *end = nullptr;
  const long v = std::strtol(word, &end, 10);
  // The INT_MAX test matters where long is wider than int: 2147483648 fits the long but is
  // refused. "12 34" is refused because digits remain after the first number.
  if (end == word || errno == ERANGE || v > INT_MAX || !only_blanks(end))
    return 0;
  *out = static_cast<int>(v);
  return 1;
}

int
GetDouble(const char *word, double *out)
{
  if (!word || !only_chars(word, " \t+-.Ee"))
    return 0;
  char *end = nullptr;
  const double v = std::strtod(word, &end);
  // Text left after the number refuses the word: "1e" parses as 1 and leaves the "e", and "1.5 2"
  // leaves the 2.
  if (end == word || !only_blanks(end))
    return 0;
  *out = v;
  return 1;
}

int
GetString(char *word, char *out, size_t cap)
{
  if (!word || !out || cap == 0)
    return 0;
  char *last = nullptr, *save = nullptr;
  for (char *piece = strtok_r(word, " \t\n", &save); piece;
       piece = strtok_r(nullptr, " \t\n", &save))
    last = piece;
  // A word of blanks alone gives an empty string and still returns 1.
  std::snprintf(out, cap, "%s", last ? last : "");
  return 1;
}

int
GetIntList(char *word, int cap, int *count, int *ints)
{
  // A bad piece does not stop the loop, so the count stays complete. With cap 2, "5 x 7" stores 5
  // in slot 0, leaves slot 1 unset, drops the 7, sets the count to 3 and returns 0.
  int n = 0, ok = 1;
  char *save = nullptr;
  for (char *piece = strtok_r(word, " \t\n", &save); piece;
       piece = strtok_r(nullptr, " \t\n", &save)) {
    int v = 0;
    if (!GetInt(piece, &v))
      ok = 0;
    else if (n < cap)
      ints[n] = v;
    ++n;
  }
  *count = n;
  return ok;
}

int
ZarGetCoord(OdcObject model, const char *word, ZarCoord *out)
{
  Items it(word);
  if (!it.ok)
    return 0;
  // A single item is taken as a name, never as a number; an object of that name which is no point
  // is refused.
  if (it.argc == 1) {
    const auto obj = static_cast<OdcObject>(send(model, "getObject", P(it.argv[0])));
    if (!obj || !send(obj, "isKindOf", P(PointClass)))
      return 0;
    send(obj, "location", P(out));
    return 1;
  }
  // All three numbers are parsed before *out is written, so a bad one leaves it untouched.
  double v[3];
  if (it.argc != 3 || !GetDouble(it.argv[0], &v[0]) || !GetDouble(it.argv[1], &v[1]) ||
      !GetDouble(it.argv[2], &v[2]))
    return 0;
  *out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  return 1;
}

int
ZarGetCoordList(OdcObject model, const char *word, int *count, ZarCoord **coords)
{
  Items it(word);
  if (!it.ok)
    return 0;
  const int n = it.argc;
  if (n > reader.num_alloced) {
    // The first allocation has room for at least 100 coordinates; later growth is to exactly n. A
    // first list of 4 gets room for 100, and a later list of 250 replaces it with room for 250.
    // Old contents are not carried over, as each list is filled from the start.
    const int room = reader.l_coord ? n : (n > kMinCoordRoom ? n : kMinCoordRoom);
    if (reader.l_coord)
      utl_free(reader.l_coord);
    reader.l_coord = static_cast<ZarCoord *>(utl_calloc(size_t(room), sizeof(ZarCoord)));
    reader.num_alloced = room;
  }
  // Each item is a coordinate word of its own, so point names and number triples can be mixed. A
  // failure leaves *count and *coords alone, but the buffer may already be partly overwritten.
  for (int i = 0; i < n; ++i)
    if (!ZarGetCoord(model, it.argv[i], &reader.l_coord[i]))
      return 0;
  *count = n;
  *coords = reader.l_coord;
  return 1;
}

int
ZarSetAttList(OdcObject obj, const char *word)
{
  Items it(word);
  if (!it.ok)
    return 0;
  for (int i = 0; i < it.argc; ++i) {
    // Each pair is split into its own list, which is released at the end of the round.
    Items pair(it.argv[i]);
    if (!pair.ok || pair.argc != 2)
      return 0;
    send(obj, "setStringAtt", P(pair.argv[0]), P(pair.argv[1]));
  }
  return 1;
}

int
ZarCmdDefine(ZarModel, int argc, char **argv)
{
  if (argc < 3)
    return 0;
  const KindRow *row = nullptr;
  for (const KindRow &r : kKinds)
    if (std::strcmp(argv[1], r.word) == 0)
      row = &r;
  if (!row)
    return 0;
  const bool generated = std::strcmp(argv[2], "=") == 0;
  if (!generated && !is_name(argv[2]))
    return 0;
  // In "define point = ..." the "=" is word 2 and the values start at 3; with a name, it is word 3
  // and they start at 4.
  Values v{argc, argv, generated ? 3 : 4};
  // Counts and coordinates first: a command that fails there uses up no generated name.
  int n = 0, nu = 0, nv = 0, k = 0, segs = 0;
  ZarCoord *c = nullptr;
  ZarCoord one{};
  const bool extras = reader.version >= kExtraVersion;
  switch (row->kind) {
  case Kind::Point: {
    const char *w = v.take();
    if (!w || !ZarGetCoord(model_obj(), w, &one))
      return 0;
    break;
  }
  case Kind::Line:
    if (!take_coords(v, &n, &c) || n != 2)
      return 0;
    break;
  case Kind::Curve:
  case Kind::Poly:
    if (!take_coords(v, &n, &c) || n < 1)
      return 0;
    break;
  case Kind::Arc:
    // The leading integer has to be taken so that the next word is the coordinate list.
    if (!take_int(v, &segs) || !take_coords(v, &n, &c) || n != 3)
      return 0;
    break;
  case Kind::Patch:
    // The tests run in the order of the words: nu, nv, the extra point count from version 203 on,
    // then the coordinates. A 4 by 3 patch needs exactly 12 coordinates.
    if (!take_int(v, &nu) || !take_int(v, &nv) || (extras && !take_int(v, &k)) ||
        !take_coords(v, &n, &c) || nu < 1 || nv < 1 || n != nu * nv)
      return 0;
    break;
  case Kind::TriPatch:
    if ((extras && !take_int(v, &k)) || !take_coords(v, &n, &c) || n != 10)
      return 0;
    break;
  case Kind::PlnPatch:
    if (!take_int(v, &nu) || !take_coords(v, &n, &c) || n != nu)
      return 0;
    break;
  }
  // The name comes from the model even inside a group.
  const char *name =
      generated ? reinterpret_cast<const char *>(send(model_obj(), row->namer)) : argv[2];
  OdcObject obj = 0;
  // c still points into the reader's buffer, so no other coordinate list may be read before the
  // object is built.
  switch (row->kind) {
  case Kind::Point:
    if (!(obj = OdcSendFactoryMsg(PointClass, "new", P(&one), P(name), 0, 0, 0)))
      return 0;
    send(container(), "addPoint", static_cast<OdcArg>(obj), P(name));
    read_attributes(obj, v);
    return 1;
  case Kind::Line:
    if (!(obj = OdcSendFactoryMsg(LineClass, "new", P(&c[0]), P(&c[1]), P(name), 0, 0)))
      return 0;
    add_curve(obj, name);
    read_attributes(obj, v);
    return 1;
  case Kind::Curve:
    obj = OdcSendFactoryMsg(SplCrvClass, "new", n, P(c), P(name), 0, 0);
    break;
  case Kind::Poly:
    // newFromCoefs is given one less than the number of coordinates: five coordinates send 4.
    obj = OdcSendFactoryMsg(PolyCrvClass, "newFromCoefs", n - 1, P(c), P(name), 0, 0);
    break;
  case Kind::Arc: {
    // The flag word keeps a full circle and an arc of more than half a turn what they were.
    const char *flag = v.take();
    const int kind = flag ? arc_flag(flag) : 0;
    if (kind == 3) {
      // The end is the start c[0] mirrored through c[2]: a start of (5, 2, 0) and a c[2] of (3, 2,
      // 0) give (1, 2, 0). The script's second point, c[1], goes in as the middle point.
      const GeoCoord end{2 * c[2].x - c[0].x, 2 * c[2].y - c[0].y, 2 * c[2].z - c[0].z};
      obj = OdcSendFactoryMsg(ArcCrvClass, "new180Arc", P(&c[0]), P(&end), P(&c[2]), P(&c[1]),
                              P(name));
      break;
    }
    const char *factory = kind == 1 ? "newClosed" : kind == 2 ? "newBigArc" : "new";
    obj = OdcSendFactoryMsg(ArcCrvClass, factory, P(&c[0]), P(&c[1]), P(&c[2]), P(name), 0);
    break;
  }
  case Kind::Patch:
    if (!(obj = OdcSendFactoryMsg(SplPatchClass, "new", nu, nv, P(c), P(name), 0)))
      return 0;
    // Extra points take two integers each here and one each on a triangular patch.
    return finish_patch(obj, v, k, 2);
  case Kind::TriPatch:
    if (!(obj = OdcSendFactoryMsg(BzaPatchClass, "new", P(c), P(name), 0, 0, 0)))
      return 0;
    return finish_patch(obj, v, k, 1);
  case Kind::PlnPatch:
    if (!(obj = OdcSendFactoryMsg(PlnPatchClass, "new", n, P(c), P(name), 0, 0)))
      return 0;
    // With k = 0 no extra point word is looked for, but the flag word is still read from version
    // 203 on.
    return finish_patch(obj, v, 0, 1);
  }
  if (!obj)
    return 0;
  add_curve(obj, name);
  return 1;
}

int
ZarCmdConfigure(ZarModel, int argc, char **argv)
{
  if (argc < 2)
    return 0;
  const OdcObject model = model_obj();
  if (std::strcmp(argv[1], "prefix") == 0) {
    if (argc > 3)
      return 0;
    // A bare "configure prefix" sends an empty prefix instead of failing.
    send(model, "setNamePrefix", P(argc == 3 ? argv[2] : ""));
    return 1;
  }
  if (std::strcmp(argv[1], "version") == 0) {
    int v = 0;
    if (argc == 3 && GetInt(argv[2], &v)) {
      // Later define commands read this to decide which words a patch has, so the version has to
      // be set before the first patch.
      reader.version = v;
      send(model, "setVersionNumber", v);
    }
    return 1;
  }
  const char *kinds[] = {"point", "curve", "surface"};
  // Stays 0 when the word is no known kind, which the check after the loop refuses.
  int code = 0;
  for (int i = 0; i < 3; ++i)
    if (std::strcmp(argv[1], kinds[i]) == 0)
      code = i + 1;
  if (!code || argc < 3)
    return 0;
  if (std::strcmp(argv[2], "name") == 0) {
    if (argc > 4)
      return 0;
    send(model, "setItemName", code, P(argc == 4 ? argv[3] : ""));
    return 1;
  }
  if (std::strcmp(argv[2], "number") == 0) {
    int number = 0;
    if (argc != 4 || !GetInt(argv[3], &number))
      return 0;
    send(model, "setItemNumber", code, number);
    return 1;
  }
  return 0;
}

int
ZarCmdDisplay(ZarModel model, int, char **)
{
  // Without a window there is nothing to draw, and a script holding this command still reads on.
  if (model && model->geom && model->window) {
    send(model->geom, "display", 0xFFFF, static_cast<OdcArg>(model->window));
    send(model->window, "forceUpdate");
  }
  return 1;
}

int
ZarCmdGroup(ZarModel, int argc, char **argv)
{
  if (argc < 2)
    return 0;
  if (std::strcmp(argv[1], "start") == 0) {
    const char *name = argc > 2 ? argv[2] : nullptr;
    // Checked before the group is created, so a bad name or a full stack leaves nothing to clean
    // up.
    if ((name && !is_name(name)) || reader.group_stack_ptr + 1 > kStackSize - 1)
      return 0;
    const OdcObject group = OdcSendFactoryMsg(GroupClass, "new", 0, 0, 0, 0, 0);
    if (!group)
      return 0;
    // Must come before the push: container() is still the parent here, and afterwards it would be
    // the new group itself.
    send(container(), "addGroup", static_cast<OdcArg>(group), 0);
    reader.group_stack[++reader.group_stack_ptr] = group;
    reader.group_line[reader.group_stack_ptr] = zar_command_line();
    if (name)
      send(group, "setName", P(name));
    return 1;
  }
  if (std::strcmp(argv[1], "end") == 0) {
    // Slot 0 is the model and is never popped, so an "end" without a "start" is refused.
    if (reader.group_stack_ptr == 0)
      return 0;
    --reader.group_stack_ptr;
    return 1;
  }
  return 0;
}

// The row of nulls marks the end of the table, so new commands go above it.
const DispTableRec disp_table[] = {
    {"define", ZarCmdDefine},   {"configure", ZarCmdConfigure},
    {"display", ZarCmdDisplay}, {"group", ZarCmdGroup},
    {nullptr, nullptr},
};
