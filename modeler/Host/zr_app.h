#ifndef ZR_APP_H
#define ZR_APP_H

// What the modeler's classes read of the application: the model-reading flag, the model-file
// version and the record of one open model. A headless run (tests, batch drivers) takes the
// definitions of this module; the interactive program brings its own.

#include "Odcp/odc_defs.h"

/// 1 while a model file or a translator's result is being loaded: the model's duplicate tests
/// then find no duplicate.
extern int model_from_file;
/// The model-file version every new model gets and every file is written with: 300.
extern int zar_version;

/// One open model.
struct _ZarModel {
  OdcObject geom;   ///< the model object
  OdcObject window; ///< its window, 0 while the model is being read
  int dirty;        ///< 1 after a command changed the model
  int removed;      ///< 1 after its window was closed
};
typedef _ZarModel ZarModelRec;
typedef ZarModelRec *ZarModel;

#endif
