// libfuse's low-level interface, at the version meter-sim is written against.
#pragma once

#define FUSE_USE_VERSION 34
#include <fuse_lowlevel.h>
