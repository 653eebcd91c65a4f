// The dialog as it is built, before the connect sequence: nothing shown, nothing sent.
#include "panel/cpelmar_dlg.h"

#include <algorithm>

#include "panel/control_ids.h"
#include "panel/texts.h"
#include "support/panel_rig.h"

namespace pelmar {
namespace {

TEST_F(PanelTest, ANewDialogHoldsTheIconEmptyFontsAndStringsAndNoLink) {
    EXPECT_EQ(dlg.m_hIcon, &MainIcon());
    for (const FontSpec* font : {&dlg.m_fontSmall, &dlg.m_fontLarge}) {
        EXPECT_TRUE(font->face.empty());
        EXPECT_EQ(font->pixelHeight, 0);
    }
    EXPECT_TRUE(dlg.m_strTitle.empty());
    EXPECT_TRUE(dlg.m_strFirmware.empty());
    EXPECT_EQ(dlg.m_bLinkDown, 1);
    EXPECT_TRUE(std::all_of(std::begin(dlg.m_rxBlock), std::end(dlg.m_rxBlock),
                            [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(model.Log().empty());
    EXPECT_TRUE(drives.Calls().empty());
}

TEST_F(PanelTest, WhileTheLinkIsDownNothingReachesTheDrives) {
    dlg.SendCommand("V");
    dlg.ReadStatus();
    EXPECT_TRUE(drives.Calls().empty());
    EXPECT_TRUE(model.Boxes().empty());
}

}  // namespace
}  // namespace pelmar
