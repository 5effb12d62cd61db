// The application values of a headless modeler run: the model-reading flag and the model-file
// version.
#include "Host/zr_app.h"

int model_from_file = 0;
int zar_version = 300;
