// The scan's letters and the drive paths every platform's drive services take apart.
#include "link/drive_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pelmar {
namespace {

// Letter and index undo each other over the whole range: 0 is D and 22 is Z, 23 letters in all,
// while A to C have no index.
TEST(DriveLetters, TheScanCoversDToZInOrder) {
    EXPECT_EQ(ScannedLetters(), "D: to Z:");
    std::string letters;
    for (int index = 0; index < kDriveLetterCount; ++index) {
        letters += DriveLetter(index);
        EXPECT_EQ(DriveIndex(DriveLetter(index)), index);
    }
    EXPECT_EQ(letters, "DEFGHIJKLMNOPQRSTUVWXYZ");
    // '@' and '[' flank the capitals in ASCII. '\xC4' is negative where char is signed, so a check
    // of the upper bound alone would let it through.
    for (const char other : {'A', 'B', 'C', 'd', 'z', '@', '[', '\0', '\xC4'}) {
        EXPECT_EQ(DriveIndex(other), std::nullopt) << static_cast<int>(other);
    }
}

TEST(DrivePaths, ARootIsALetterOfTheScanAndAColonExactly) {
    const struct {
        const char* root;
        std::optional<int> index;
    } cases[] = {
        {"D:", 0},
        {"Z:", 22},
        {"E:", 1},
        {"C:", std::nullopt},
        {"d:", std::nullopt},
        {"", std::nullopt},
        {"E", std::nullopt},
        {"E:\\", std::nullopt},
        {"EE:", std::nullopt},
        {":", std::nullopt},
        {"\xC4:", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDriveRoot(c.root), c.index) << '"' << c.root << '"';
    EXPECT_EQ(ParseDriveRoot(nullptr), std::nullopt);
}

TEST(DrivePaths, AFileIsOnePlainNameAtTheDrivesTop) {
    const std::optional<DriveFile> data = ParseDriveFile("E:DATA.TXT");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->driveIndex, 1);
    EXPECT_EQ(data->name, "DATA.TXT");
    // The colon has to come second: "EDATA.TXT" has none and "DD:DATA.TXT" has it third. "E:." and
    // "E:.." are refused although they hold no slash, since they name directories rather than a
    // file.
    for (const char* path :
         {"", "DATA.TXT", "E:", "EDATA.TXT", "C:DATA.TXT", "e:DATA.TXT", "E:.", "E:..",
          "E:SUB/DATA.TXT", "E:SUB\\DATA.TXT", "E:/DATA.TXT", "E:\\DATA.TXT", "DD:DATA.TXT"}) {
        EXPECT_EQ(ParseDriveFile(path), std::nullopt) << '"' << path << '"';
    }
    EXPECT_EQ(ParseDriveFile(nullptr), std::nullopt);
}

}  // namespace
}  // namespace pelmar
