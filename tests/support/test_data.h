// Fixtures under tests/data/, read by their path below that folder.
#pragma once

#include <string>
#include <string_view>

namespace pelmar {

// The file's bytes; empty when it cannot be read.
std::string ReadTestData(std::string_view relativePath);

}  // namespace pelmar
