#ifndef ZR_MAIN_ZAR_MODELS_H
#define ZR_MAIN_ZAR_MODELS_H

// The model table of the modeler: every model made or read in this run, known everywhere by
// its index (never reused), the current model, the model-reading flag and the model-file
// version; the commands that make, read and write models, and the callbacks through which each
// model window reports that it was selected, picked in, rubber-banded or closed.

#include "Odcp/odc_defs.h"

/// One model ever opened.
struct _ZarModel {
  OdcObject geom;   ///< the model object
  OdcObject window; ///< its window, 0 while the model is being read
  int dirty;        ///< 1 after a command changed the model, 0 when made, read or written
  int removed;      ///< 1 after its window was closed
};
typedef _ZarModel ZarModelRec;
typedef ZarModelRec *ZarModel;

/// The table: num_mods entries in use of mods_alloced; grows by two, never shrinks.
extern ZarModelRec *mod_tbl;
extern int num_mods;
extern int mods_alloced;
/// The current model: made or read last, or whose window was selected last.
extern int focus_model;
/// 1 while a model file or a translator's result is being loaded: the model's duplicate tests
/// then find no duplicate.
extern int model_from_file;
/// The model-file version every new model gets: 300.
extern int zar_version;

/// The entry of a model that is open (counted and not removed), else null.
ZarModel zar_model_at(int index);
/// The model whose window holds the view-control focus, -1 when none (or no window manager);
/// a program with windows only.
int zar_focus_index(void);
/// Marks the model of that index changed (nothing for an index that is not open).
void zar_model_changed(int index);
/// Makes the table entry at num_mods (the table grown by two when full) with a new model
/// object, and makes it current; the entry is not counted: the caller counts it
/// (++num_mods) once the model exists.
int zar_table_entry(void);
/// Frees the table (not the models); empty again with focus_model 0. For a new run in one
/// process.
void zar_models_reset(void);

/// The kind of a model object by its class: 1 point, 2 curve, 3 surface, 4 group, 0 other.
int ZarClassify(OdcObject object);
/// out (room for 256 characters) becomes name when its text after the last '.' equals ext,
/// else name "." ext; 0 (out empty) when the result would not fit.
int ZarCheckExtension(const char *name, const char *ext, char *out);

/// Reads the file into a new model window: mode 0 model script, 1 XDR model file. The model's
/// index, or -1 when nothing was read (the previous current model then stays current).
int ZarReadModelHelp(const char *name, int mode);
/// Makes the window of model index titled name, registers its callbacks and draws it.
void ZarReadModelDisplay(int index, const char *name);
/// Writes the focus model's vector-field file (standard output when the box is cancelled).
int ZarWriteVecFldFile(void);

/// The window callbacks (their pick records in Main/zar_windows.h), the model's index as data.
void ZarDestroyWindow(void *data);
void ZarSelectWindow(void *data);
/// Registers the four callbacks on the model's window, and the Test pulldown when asked for.
void zar_window_callbacks(int index);

#endif
