// Placeholder until the template data lands.
#include "res/dialog_template.h"
namespace pelmar {
const DialogTemplate& PanelTemplate() {
    static const DialogTemplate t{102, "", 356, 205, {"Tahoma", 12, 700}, nullptr, 0};
    return t;
}
}  // namespace pelmar
