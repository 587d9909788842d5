// Pieces the window tests of the showcase examples (34 to 36) share.
#pragma once

#include "example_session.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace showcases {

using harness::Started;
using harness::startExample;

using harness::staysStill;

} // namespace showcases
