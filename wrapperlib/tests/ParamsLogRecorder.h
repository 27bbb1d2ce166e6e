#pragma once

// The recorder is shared with the other libraries' tests.
#include "../../basictools/tests/ParamsLogRecorder.h"
