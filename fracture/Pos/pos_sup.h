#ifndef POS_SUP_H
#define POS_SUP_H

#include "Pos/pos.h"

/// The short (long_str posFalse) or long text of a response code, "Bad response code given"
/// for ALL_RESP and unknown codes. The text lives in one buffer that the next call overwrites.
const char *pos_RespString(posResp resp_code, posBoolean long_str);

#endif
