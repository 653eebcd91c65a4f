// The control identifiers live with the template data, so panel/ and res/ share one list.
#pragma once

#include "res/control_ids.h"
