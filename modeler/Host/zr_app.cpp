#include "Host/zr_app.h"

int model_from_file = 0;
int zar_version = 300;
