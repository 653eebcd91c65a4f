// Placeholder until the icon lands.
#include "res/icon.h"
namespace pelmar {
const IconImage& MainIcon() {
    static const std::uint32_t pixels[32 * 32] = {};
    static const IconImage icon{32, 32, pixels};
    return icon;
}
}  // namespace pelmar
