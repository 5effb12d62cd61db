// The commands that make, read and write models, each model read into a window of its own,
// and the redraw of every model after the selection panel's display boxes changed.
#include "Main/zar_models.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Col/zr_winmgr.h"
#include "Dgb/zr_dgb.h"
#include "Main/filezar.h"
#include "Main/zar_save.h"
#include "Main/zar_select.h"
#include "Main/zar_windows.h"
#include "Main/zar_xdr.h"
#include "Men/zr_men.h"
#include "Ugn/ugn_choosers.h"
#include "Uik/uik_global.h"
#include "Wobj/zr_tdgwin.h"
#include "Xtk/xtk_host.h"

namespace {

// ZarCheckExtension needs this much room for its result, so the name buffers handed to it here are
// declared with it.
constexpr size_t kNameRoom = 256;

OdcReturnVal
send(OdcObject target, OdcMsg selector, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0)
{
  return OdcSendMsg(target, selector, a1, a2, a3, 0, 0, 0);
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

/// A failed file operation through the message hook, as a caution.
void
caution(const char *format, const char *name)
{
  char text[kNameRoom + 128];
  std::snprintf(text, sizeof text, format, name);
  // Without a message hook the text goes to standard output, so the failure is reported either
  // way.
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Caution, text);
  else
    std::printf("%s\n", text);
}

OdcObject
new_window(const char *title)
{
  return OdcSendFactoryMsg(LocTdgWindowClass, "new", P(toplevel), P(title), 0, 0, 0);
}

void
add_to_manager(int index)
{
  // The window manager is optional: without one the model still has its window and its table
  // entry.
  if (gbl_win_mgr)
    OdcSendMsg(gbl_win_mgr, "addWindow", static_cast<OdcArg>(mod_tbl[index].window),
               static_cast<OdcArg>(mod_tbl[index].geom), index, 0, 0, 0);
}

// The writers of the files of a model; each answers whether everything reached the stream.
int
write_fsys_solid(OdcObject model, FILE *fd)
{
  send(model, "printFSYSFile", P(fd), 0);
  // The message's own answer is not looked at; the stream's error flag tells whether a write
  // failed. The last argument above picks the kind of file, 0 here and 1 in the shell writer.
  return std::ferror(fd) == 0;
}

int
write_fsys_shell(OdcObject model, FILE *fd)
{
  send(model, "printFSYSFile", P(fd), 1);
  return std::ferror(fd) == 0;
}

int
write_points(OdcObject model, FILE *fd)
{
  send(model, "scriptPts", P(fd));
  return std::ferror(fd) == 0;
}

int
write_vector_field(OdcObject model, FILE *fd)
{
  send(model, "printVecFldFile", P(fd));
  return std::ferror(fd) == 0;
}

/// The chosen output name completed by ext into name; false when cancelled or too long.
bool
output_name(const char *ext, char *name)
{
  const char *chosen = BlockingFileBoxOutput(ext, nullptr);
  // Cancelling is silent while a name that is too long is reported here, so callers can return on
  // false without a message of their own.
  if (!chosen)
    return false;
  if (!ZarCheckExtension(chosen, ext, name)) {
    caution("The file name %s is too long", chosen);
    return false;
  }
  return true;
}

/// 1 when the file was written whole, through a temporary file; else the file at name is as
/// it was and the failure is said through the message hook as well (open_failure on standard
/// output when it cannot be created).
int
write_file(OdcObject model, const char *name, ZarModelWriter write, const char *open_failure)
{
  if (zar_save_file(model, name, write, open_failure))
    return 1;
  caution("The file %s was not written: the file that was there is kept", name);
  return 0;
}

/// Writes the current model as a script or an XDR file and names its window after the file.
int
write_current(const char *ext, ZarModelWriter write)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  char name[kNameRoom];
  if (!output_name(ext, name))
    return 0;
  if (!write_file(m->geom, name, write, "Could not open the model file %s"))
    return 0;
  // Reached only once the file was written whole: after a cancelled box or a failed write the
  // model stays marked as changed and its window keeps its title.
  m->dirty = 0;
  if (m->window)
    send(m->window, "setName", P(name));
  return 1;
}

} // namespace

int
ZarNewModel(void)
{
  const int index = zar_table_entry();
  ZarModelRec &m = mod_tbl[index];
  send(m.geom, "setVersionNumber", zar_version);
  m.window = new_window("Untitled");
  zar_window_callbacks(index);
  add_to_manager(index);
  // The count must go up before the two callbacks, because they walk the indices below num_mods.
  // Counted later, the new model would miss its display type, its surface type and its first
  // drawing.
  ++num_mods;
  ZarDisplayCallback(nullptr, nullptr, nullptr);
  ZarWireframeCallback(nullptr, nullptr, nullptr);
  UikAvailCheck();
  return 1;
}

void
ZarReadModelDisplay(int index, const char *name)
{
  ZarModelRec &m = mod_tbl[index];
  m.removed = 0;
  m.window = new_window(name);
  zar_window_callbacks(index);
  // The panel and the model get the same display value, so the panel agrees with what this window
  // shows. The surface type goes the other way and is taken from the panel.
  SetDisplayDgbValue(22);
  send(m.geom, "setDisplayType", 22);
  send(m.geom, "setSurfaceType", WireframeDgbValue());
  send(m.geom, "setDispScale", static_cast<OdcArg>(m.window));
  send(m.geom, "display", static_cast<OdcArg>(m.window));
  add_to_manager(index);
}

int
ZarReadModelHelp(const char *name, int mode)
{
  if (!name)
    return -1;
  // zar_table_entry makes the new entry current, so the old index is kept to be restored when
  // nothing is read.
  const int before = focus_model;
  const int index = zar_table_entry();
  const OdcObject geom = mod_tbl[index].geom;
  bool counted = false;
  // Mode 1 selects XDR; any other value is parsed as a script.
  if (mode == 1) {
    FILE *fd = std::fopen(name, "rb");
    if (!fd) {
      std::printf("Could not open the model file %s\n", name);
    } else {
      if (zar_xdr_input(geom, fd)) {
        ZarReadModelDisplay(index, name);
        counted = true;
      } else {
        caution("Cannot read XDR model file %s", name);
      }
      std::fclose(fd);
    }
  } else {
    ZarStartRead(geom);
    const int parsed = ParseFile(name, &mod_tbl[index]);
    // Closes the read before the result is examined, so a syntax error ends it as well.
    ZarEndRead();
    if (!parsed) {
      std::printf("Input File Syntax Error at or near line %d\n", ParseLineNumber());
    } else if (send(geom, "validDataExists")) {
      // A script must parse and also leave valid data in the model; otherwise it gets no window
      // and counts as not read.
      ZarReadModelDisplay(index, name);
      counted = true;
    } else {
      std::printf("No valid data in model!\n");
    }
  }
  std::fflush(stdout);
  if (!counted) {
    // The entry was not counted, so giving up means freeing the object and clearing its handle.
    // With num_mods at 3 the failed read used entry 3, and the next model takes entry 3 again.
    send(geom, "free");
    mod_tbl[index].geom = 0;
    focus_model = before;
    return -1;
  }
  ++num_mods;
  UikAvailCheck();
  return index;
}

namespace {

int
read_chosen(const char *ext, int mode)
{
  const char *chosen = BlockingFileBox(ext);
  if (!chosen)
    return 0;
  char name[kNameRoom];
  std::snprintf(name, sizeof name, "%s", chosen);
  // The flag is raised for this one read and lowered whatever the outcome; left at 1, it would
  // keep later commands from finding duplicates.
  model_from_file = 1;
  ZarReadModelHelp(name, mode);
  model_from_file = 0;
  // Tells that a file was chosen, not that it was read: the result of ZarReadModelHelp is not
  // passed on.
  return 1;
}

} // namespace

int
ZarReadModel(void)
{
  return read_chosen("mod", 0);
}

int
ZarReadXdrModel(void)
{
  return read_chosen("zar", 1);
}

int
ZarWriteModel(void)
{
  return write_current("mod", zar_write_script);
}

int
ZarWriteXdrModel(void)
{
  return write_current("zar", zar_write_xdr);
}

int
ZarWriteFSYSFile(int kind)
{
  if (kind != 0 && kind != 1)
    return 0;
  // Goes by the window that holds the view-control focus, not by focus_model as the script and XDR
  // writers do. With no such window the index is -1 and the lookup yields null.
  ZarModel m = zar_model_at(zar_focus_index());
  if (!m)
    return 0;
  char name[kNameRoom];
  if (!output_name("dat", name))
    return 0;
  return write_file(m->geom, name, kind == 0 ? write_fsys_solid : write_fsys_shell,
                    "Could not open the veldrix file %s");
}

int
ZarWritePtsFile(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  char name[kNameRoom];
  if (!output_name("mod", name))
    return 0;
  // A points file holds the points alone: the model's changes stay unsaved.
  return write_file(m->geom, name, write_points, "Could not open the file %s");
}

int
ZarWriteVecFldFile(void)
{
  ZarModel m = zar_model_at(zar_focus_index());
  if (!m)
    return 0;
  // output_name is not used here because it answers false both for a cancelled box and for a long
  // name, and these must be told apart: cancelling prints to standard output and counts as
  // success.
  const char *chosen = BlockingFileBoxOutput("mrep", nullptr);
  if (!chosen) {
    send(m->geom, "printVecFldFile", P(stdout));
    return 1;
  }
  char name[kNameRoom];
  if (!ZarCheckExtension(chosen, "mrep", name)) {
    caution("The file name %s is too long", chosen);
    return 0;
  }
  return write_file(m->geom, name, write_vector_field, "Could not open the vector field file %s");
}

int
ZarShowAll(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m || !m->window)
    return 0;
  // The scale is set from the window before drawing, so the picture uses the new scale. The two
  // callbacks below redraw without touching it.
  send(m->geom, "setDispScale", static_cast<OdcArg>(m->window));
  send(m->geom, "display", static_cast<OdcArg>(m->window));
  return 1;
}

void
ZarDisplayCallback(Widget, XtPointer, XtPointer)
{
  const int display = DisplayDgbValue();
  // Closed models stay in the table, so each index goes through zar_model_at, which yields null
  // for them. A model without a window still takes the setting but is not drawn.
  for (int i = 0; i < num_mods; ++i)
    if (ZarModel m = zar_model_at(i)) {
      send(m->geom, "setDisplayType", display);
      if (m->window)
        send(m->geom, "display", static_cast<OdcArg>(m->window));
    }
}

void
ZarWireframeCallback(Widget, XtPointer, XtPointer)
{
  const int solid = WireframeDgbValue();
  for (int i = 0; i < num_mods; ++i)
    if (ZarModel m = zar_model_at(i)) {
      send(m->geom, "setSurfaceType", solid);
      if (m->window)
        send(m->geom, "display", static_cast<OdcArg>(m->window));
    }
}
