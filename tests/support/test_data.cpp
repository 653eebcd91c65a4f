// Reads fixtures from the source tree, wherever the test runs from.
#include "support/test_data.h"

#include <fstream>
#include <iterator>

namespace pelmar {

std::string ReadTestData(std::string_view relativePath) {
    std::ifstream in(std::string(PELMAR_TEST_DATA_DIR) + "/" + std::string(relativePath),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pelmar
