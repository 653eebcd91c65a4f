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
    const unsigned char* received = dlg.ReceivedBlock();
    EXPECT_TRUE(
        std::all_of(received, received + kBlockSize, [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(model.Log().empty());
    EXPECT_TRUE(drives.Calls().empty());
}

// The dialog's seeding is device/'s and, beside it, the panel's own flags start again.
TEST_F(PanelTest, SeedingStartsTheTickAndTheEditingFlagsAgain) {
    Connect(StatusRecord::Full().Set('S', "2").Set('O', "131"));
    dlg.m_nTick = 2;
    dlg.m_bEditingClock = 1;
    dlg.m_bEditingThreshold = 1;
    dlg.m_nModeWanted = 4;
    dlg.SeedDeviceState();
    EXPECT_EQ(dlg.m_nTick, 0);
    EXPECT_EQ(dlg.m_bEditingClock, 0);
    EXPECT_EQ(dlg.m_bEditingThreshold, 0);
    EXPECT_EQ(dlg.m_nModeWanted, 2);
    EXPECT_EQ(dlg.m_nSoundShown, 132);
}

TEST_F(PanelTest, WhileTheLinkIsDownNothingReachesTheDrives) {
    dlg.SendCommand("V");
    dlg.ReadStatus();
    EXPECT_TRUE(drives.Calls().empty());
    EXPECT_TRUE(model.Boxes().empty());
}

}  // namespace
}  // namespace pelmar
