#ifndef ZR_MAIN_ZAR_SAVE_H
#define ZR_MAIN_ZAR_SAVE_H

// Saving a model: the file is written under a temporary name in its directory and renamed over
// the old file only after a complete write and close, so a failed save leaves the old file.

#include "Odcp/odc_defs.h"

#include <cstdio>

/// Writes a model to an open stream: 1 when everything was written, else 0.
typedef int (*ZarModelWriter)(OdcObject model, FILE *fd);

/// Saves model to path with write; 1, or 0 with the file at path as it was and no temporary
/// left ("Could not open the model file %s" when the temporary cannot be made).
int zar_save_model(OdcObject model, const char *path, ZarModelWriter write);
/// The same for any file of a model, open_failure (a format with one %s, the name) printed
/// when the temporary cannot be made.
int
zar_save_file(OdcObject model, const char *path, ZarModelWriter write, const char *open_failure);
/// The model script ("script") and the XDR model file, the writers zar_save_model takes.
int zar_write_script(OdcObject model, FILE *fd);
int zar_write_xdr(OdcObject model, FILE *fd);

#endif
