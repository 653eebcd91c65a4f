// Which QT_LOGGING_RULES turn on pelmar.exe's diagnostics categories, as Qt reads them on
// Linux.
#include "platform/win32/win32_link_log.h"

#include <gtest/gtest.h>

namespace pelmar {
namespace {

// Puts each rule string to RulesEnable twice, for pelmar.drives and for pelmar.link, so a row
// shows both what a rule reaches and what it leaves alone. Rules are split at semicolons or line
// breaks, and the last one that matches decides.
TEST(LinkLogRules, ReadAsQtReadsThem) {
    struct Case {
        const char* rules;
        bool drives;
        bool link;
    };
    // A rule for info or debug turns its category on, one for warning does not. Names must match
    // in full unless a star ends them: pelmar.drive leaves pelmar.drives off.
    const Case cases[] = {
        {"", false, false},
        {"pelmar.*=true", true, true},
        {"pelmar.drives=true", true, false},
        {"pelmar.link=true", false, true},
        {"*=true", true, true},
        {"pelmar.*=true;pelmar.link=false", true, false},
        {"pelmar.link=false\npelmar.*=true", true, true},
        {" pelmar.drives = true ", true, false},
        {"pelmar.drives.info=true", true, false},
        {"pelmar.drives.debug=true", true, false},
        {"pelmar.drives.warning=true", false, false},
        {"pelmar.drives=yes", false, false},
        {"pelmar.drive=true", false, false},
        {"pelmar.drivesx=true", false, false},
        {"qt.qpa.*=true", false, false},
        {"pelmar.drives", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RulesEnable(c.rules, "pelmar.drives"), c.drives) << "'" << c.rules << "'";
        EXPECT_EQ(RulesEnable(c.rules, "pelmar.link"), c.link) << "'" << c.rules << "'";
    }
}

}  // namespace
}  // namespace pelmar
