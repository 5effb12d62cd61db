// The model table's records, the current model, the model-reading flag and version, the kinds
// of model objects and the completion of file names by their extension.
#include "Main/zar_models.h"

#include <cstddef>
#include <cstring>

#include "Gobj/ZarObject.h"
#include "Odcp/odc_object.h"
#include "Utl/utl_mm.h"

// Keeps the open models in one growable array that the rest of the modeler addresses by index. A
// model gets its record from zar_table_entry, is looked up through zar_model_at, which answers
// null for a bad index or a removed record, and keeps its index after removal. The array may move
// when it grows, so hold an index, not a ZarModel, across a new entry.
ZarModelRec *mod_tbl = nullptr;
int num_mods = 0;
int mods_alloced = 0;
int focus_model = 0;
int model_from_file = 0;
int zar_version = 300;

namespace {

constexpr int kGrowth = 2;
constexpr size_t kNameRoom = 256;

bool
class_named(OdcClass c, const char *name)
{
  return c && c->name && std::strcmp(c->name, name) == 0;
}

} // namespace

ZarModel
zar_model_at(int index)
{
  if (index < 0 || index >= num_mods || !mod_tbl || mod_tbl[index].removed)
    return nullptr;
  return &mod_tbl[index];
}

void
zar_model_changed(int index)
{
  if (ZarModel m = zar_model_at(index))
    m->dirty = 1;
}

// Fills the record at num_mods without raising num_mods: the caller must count it, and until then
// zar_model_at answers null for that index.
int
zar_table_entry(void)
{
  if (num_mods == mods_alloced) {
    mods_alloced += kGrowth;
    mod_tbl = static_cast<ZarModelRec *>(
        utl_realloc(mod_tbl, size_t(mods_alloced) * sizeof(ZarModelRec)));
  }
  ZarModelRec &m = mod_tbl[num_mods];
  m.geom = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  m.window = 0;
  m.dirty = 0;
  m.removed = 0;
  focus_model = num_mods;
  return num_mods;
}

void
zar_models_reset(void)
{
  utl_free(mod_tbl);
  mod_tbl = nullptr;
  num_mods = mods_alloced = 0;
  focus_model = 0;
}

int
ZarClassify(OdcObject object)
{
  if (!object)
    return 0;
  auto c = static_cast<OdcClass>(
      OdcArgToPtr(static_cast<OdcArg>(OdcSendMsg(object, "class", 0, 0, 0, 0, 0, 0))));
  if (class_named(c, "Point"))
    return 1;
  if (class_named(c, "Line") || class_named(c, "ArcCrv") || class_named(c, "SplCrv"))
    return 2;
  if (class_named(c, "BzaPatch") || class_named(c, "SplPatch") || class_named(c, "PlnPatch"))
    return 3;
  if (class_named(c, "Group"))
    return 4;
  return 0;
}

// The out buffer needs kNameRoom bytes. "part" with "zar" gives "part.zar" (4 + 1 + 3 = 8),
// "part.old" gives "part.old.zar"; 256 characters or more leave out empty.
int
ZarCheckExtension(const char *name, const char *ext, char *out)
{
  out[0] = '\0';
  if (!name || !ext)
    return 0;
  const char *dot = std::strrchr(name, '.');
  const bool has = dot && std::strcmp(dot + 1, ext) == 0;
  const size_t need = std::strlen(name) + (has ? 0 : 1 + std::strlen(ext));
  if (need >= kNameRoom)
    return 0;
  std::strcpy(out, name);
  if (!has) {
    std::strcat(out, ".");
    std::strcat(out, ext);
  }
  return 1;
}
