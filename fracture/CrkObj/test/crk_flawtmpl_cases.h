#ifndef CRK_TEST_CRK_FLAWTMPL_CASES_H
#define CRK_TEST_CRK_FLAWTMPL_CASES_H

// The seven template objects in shape order (type 1 to 7), with their record sizes.
#include <cstddef>

#include "CrkObj/crk_flawtmpl.h"

struct CrkTestTemplate {
  const char *name;
  ArbCrack obj;
  size_t record_size;
};

inline const CrkTestTemplate crk_test_templates[] = {
    {"quarter", arbQrtrEllipse, sizeof(ArbQrtrRec)},
    {"half", arbHalfEllipse, sizeof(ArbHalfRec)},
    {"full", arbFullEllipse, sizeof(ArbFullRec)},
    {"partial", arbPartEllipse, sizeof(ArbPartRec)},
    {"through", arbThrough, sizeof(ArbThroughRec)},
    {"extended", arbExtHalfEllipse, sizeof(ArbExtRec)},
    {"donut", arbDonut, sizeof(ArbDonutRec)},
};

#endif
