#include "Main/zar_xdr.h"

#include "model_fixture.h"

#include <gtest/gtest.h>

namespace {

} // namespace
