// The resources linked into the program, as Windows reads them: dialog 102 made into a window
// holds the template's controls with the classes, styles, texts and places the template
// gives; icon 128 is the icon's picture; resource 131 of type "WAVE" is the alarm's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/dialog_resource.h"
#include "platform/win32/utf16_text.h"
#include "platform/win32/windows_api.h"
#include "res/alarm_sound.h"
#include "res/control_ids.h"
#include "res/dialog_template.h"
#include "res/icon.h"

namespace pelmar {
namespace {

INT_PTR CALLBACK QuietProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Dialog 102 made into a hidden window, destroyed with the fixture.
class Dialog102 : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<unsigned char> tmpl =
            HiddenDialogTemplate(GetModuleHandleW(nullptr), PanelTemplate().resourceId);
        ASSERT_FALSE(tmpl.empty());
        m_hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                            reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), nullptr,
                                            &QuietProc, 0);
        ASSERT_NE(m_hwnd, nullptr);
    }
    void TearDown() override {
        if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
    }
    // The children in creation order.
    std::vector<HWND> Children() const {
        std::vector<HWND> out;
        for (HWND c = GetWindow(m_hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
            out.push_back(c);
        return out;
    }
    // As the dialog manager places a control: its corner and its size each converted.
    RECT DialogRect(int x, int y, int w, int h) const {
        RECT corner{x, y, w, h};
        MapDialogRect(m_hwnd, &corner);
        return {corner.left, corner.top, corner.left + corner.right, corner.top + corner.bottom};
    }
    HWND m_hwnd = nullptr;
};

struct TemplateFont {
    int pointSize = -1;
    int weight = -1;
    int italic = -1;
    int charSet = -1;
    std::wstring face;
};

struct TemplateItem {
    DWORD exStyle = 0;
    DWORD style = 0;
    int id = 0;
};

// Reads an extended dialog template as the dialog manager does: the head (version,
// signature, help id, styles, count, place; menu, class and title, each nothing, an ordinal
// or a string; the font: point size, weight, italic, character set, face), then each item on
// a four-byte boundary (help id, styles, place, id, class, title, extra bytes).
class TemplateReader {
public:
    explicit TemplateReader(const std::vector<unsigned char>& b) : m_b(b) {
        if (Word(0) != 1 || Word(2) != 0xFFFF) return;
        const int count = Word(16);
        m_at = 26;
        SkipNameOrOrdinal();  // menu
        SkipNameOrOrdinal();  // class
        SkipNameOrOrdinal();  // title
        font.pointSize = Word(m_at);
        font.weight = Word(m_at + 2);
        font.italic = Byte(m_at + 4);
        font.charSet = Byte(m_at + 5);
        for (m_at += 6; m_at + 1 < m_b.size() && Word(m_at) != 0; m_at += 2) {
            font.face += static_cast<wchar_t>(Word(m_at));
        }
        m_at += 2;
        for (int i = 0; i < count && m_at < m_b.size(); ++i) {
            m_at = (m_at + 3) & ~std::size_t{3};
            TemplateItem item;
            item.exStyle = Dword(m_at + 4);
            item.style = Dword(m_at + 8);
            item.id = static_cast<int>(Dword(m_at + 20));
            m_at += 24;
            SkipNameOrOrdinal();  // class
            SkipNameOrOrdinal();  // title
            m_at += 2 + static_cast<std::size_t>(std::max(Word(m_at), 0));
            items.push_back(item);
        }
    }
    TemplateFont font;
    std::vector<TemplateItem> items;

private:
    int Byte(std::size_t i) const { return i < m_b.size() ? m_b[i] : -1; }
    int Word(std::size_t i) const { return i + 1 < m_b.size() ? m_b[i] | m_b[i + 1] << 8 : -1; }
    DWORD Dword(std::size_t i) const {
        return static_cast<DWORD>(Word(i) & 0xFFFF) | static_cast<DWORD>(Word(i + 2) & 0xFFFF)
                                                          << 16;
    }
    void SkipNameOrOrdinal() {
        const int first = Word(m_at);
        if (first == 0) {
            m_at += 2;
        } else if (first == 0xFFFF) {
            m_at += 4;
        } else {
            while (m_at + 1 < m_b.size() && Word(m_at) != 0) m_at += 2;
            m_at += 2;
        }
    }
    const std::vector<unsigned char>& m_b;
    std::size_t m_at = 0;
};

const wchar_t* ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::StaticText:
            return L"Static";
        case ControlKind::Edit:
            return L"Edit";
        case ControlKind::DropDownList:
            return L"ComboBox";
        case ControlKind::ProgressBar:
            return L"msctls_progress32";
        default:
            return L"Button";
    }
}

// The style word of the template and the Windows bits it stands for, by control kind.
struct StyleRule {
    unsigned word;
    bool (*applies)(ControlKind);
    LONG style;    // bits of GWL_STYLE, 0 for none
    LONG exStyle;  // bits of GWL_EXSTYLE, 0 for none
};

bool AnyKind(ControlKind) {
    return true;
}
bool IsEdit(ControlKind k) {
    return k == ControlKind::Edit;
}
bool IsList(ControlKind k) {
    return k == ControlKind::DropDownList;
}

const StyleRule kRules[] = {
    {kTabStop, AnyKind, WS_TABSTOP, 0},        {kAutoScroll, IsEdit, ES_AUTOHSCROLL, 0},
    {kThinEdge, AnyKind, 0, WS_EX_STATICEDGE}, {kSunkenEdge, AnyKind, 0, WS_EX_CLIENTEDGE},
    {kSortFlag, IsList, CBS_SORT, 0},          {kVScrollKept, IsList, CBS_DISABLENOSCROLL, 0},
};

LONG KindBits(const ControlTemplate& c) {
    const bool center = c.styles & kAlignCenter;
    const bool right = c.styles & kAlignRight;
    switch (c.kind) {
        case ControlKind::StaticText:
            return center ? SS_CENTER : right ? SS_RIGHT : SS_LEFT;
        case ControlKind::Edit:
            return center ? ES_CENTER : right ? ES_RIGHT : ES_LEFT;
        case ControlKind::PushButton:
            return BS_PUSHBUTTON;
        case ControlKind::DefaultPushButton:
            return BS_DEFPUSHBUTTON;
        case ControlKind::CheckBox:
            return BS_AUTOCHECKBOX;
        case ControlKind::GroupBox:
            return BS_GROUPBOX;
        case ControlKind::DropDownList:
            return CBS_DROPDOWNLIST;
        case ControlKind::ProgressBar:
            return 0;
    }
    return 0;
}

LONG KindMask(ControlKind kind) {
    switch (kind) {
        case ControlKind::StaticText:
            return SS_TYPEMASK;
        case ControlKind::Edit:
            return ES_CENTER | ES_RIGHT;
        case ControlKind::DropDownList:
            return 0x3;  // simple, drop-down, drop-down list
        case ControlKind::ProgressBar:
            return PBS_SMOOTH | PBS_VERTICAL;
        default:
            return BS_TYPEMASK;
    }
}

TEST_F(Dialog102, HoldsTheTemplatesControlsInOrder) {
    const DialogTemplate& t = PanelTemplate();
    const std::vector<HWND> children = Children();
    ASSERT_EQ(children.size(), t.controlCount);
    const std::vector<TemplateItem> items =
        TemplateReader(HiddenDialogTemplate(GetModuleHandleW(nullptr), t.resourceId)).items;
    ASSERT_EQ(items.size(), t.controlCount);
    for (std::size_t i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        HWND w = children[i];
        SCOPED_TRACE("control #" + std::to_string(i + 1) + " id " + std::to_string(c.id));
        EXPECT_EQ(GetDlgCtrlID(w), c.id);
        wchar_t className[64] = {};
        GetClassNameW(w, className, 64);
        EXPECT_EQ(lstrcmpiW(className, ClassOf(c.kind)), 0) << Utf8(className);

        // The styles as the resource states them: the controls change some of theirs when
        // they are made (an edit's frame becomes a sunken edge, a list keeps its scroll bar
        // for the list).
        ASSERT_LT(i, items.size());
        EXPECT_EQ(items[i].id, c.id);
        const auto style = static_cast<LONG>(items[i].style);
        const auto exStyle = static_cast<LONG>(items[i].exStyle);
        EXPECT_NE(style & WS_CHILD, 0);
        EXPECT_EQ((style & WS_VISIBLE) == 0, (c.styles & kHidden) != 0);
        EXPECT_EQ((GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) == 0, (c.styles & kHidden) != 0);
        EXPECT_EQ(style & KindMask(c.kind), KindBits(c));
        for (const StyleRule& rule : kRules) {
            if (!rule.applies(c.kind)) continue;
            const bool wanted = (c.styles & rule.word) != 0;
            if (rule.style != 0) {
                EXPECT_EQ((style & rule.style) != 0, wanted) << rule.word;
            }
            if (rule.exStyle != 0) {
                EXPECT_EQ((exStyle & rule.exStyle) != 0, wanted) << rule.word;
            }
        }
        // A frame: the bar's border, and every edit that the template does not take it from.
        const bool framed =
            c.kind == ControlKind::Edit ? !(c.styles & kNoBorder) : (c.styles & kBorder) != 0;
        EXPECT_EQ((style & WS_BORDER) != 0, framed);
        if (c.kind == ControlKind::DropDownList) {
            EXPECT_EQ((style & WS_VSCROLL) != 0, (c.styles & (kVScroll | kVScrollKept)) != 0);
        }

        if (c.kind != ControlKind::DropDownList && c.kind != ControlKind::ProgressBar) {
            wchar_t text[128] = {};
            GetWindowTextW(w, text, 128);
            EXPECT_EQ(Utf8(text), c.text);
        }
        RECT r{};
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&r), 2);
        const RECT want = DialogRect(c.x, c.y, c.width, c.height);
        EXPECT_EQ(r.left, want.left);
        EXPECT_EQ(r.top, want.top);
        EXPECT_EQ(r.right, want.right);
        // A drop-down list's height in the template is that of its open list.
        if (c.kind != ControlKind::DropDownList) {
            EXPECT_EQ(r.bottom, want.bottom);
        }
    }
}

TEST_F(Dialog102, IsTheFixedPopUpFrameWithTheTemplatesCaptionSizeAndFont) {
    const DialogTemplate& t = PanelTemplate();
    const auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    for (DWORD bit :
         {DWORD{WS_POPUP}, DWORD{WS_CAPTION}, DWORD{WS_SYSMENU}, DWORD{DS_MODALFRAME}}) {
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    }
    for (DWORD bit :
         {DWORD{WS_THICKFRAME}, DWORD{WS_MINIMIZEBOX}, DWORD{WS_MAXIMIZEBOX}, DWORD{WS_VISIBLE}}) {
        EXPECT_EQ(style & bit, 0u) << std::hex << bit;
    }
    EXPECT_NE(GetWindowLongW(m_hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    wchar_t caption[128] = {};
    GetWindowTextW(m_hwnd, caption, 128);
    EXPECT_EQ(Utf8(caption), t.caption);

    RECT client{};
    GetClientRect(m_hwnd, &client);
    const RECT want = DialogRect(0, 0, t.width, t.height);
    EXPECT_EQ(client.right, want.right);
    EXPECT_EQ(client.bottom, want.bottom);

    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(m_hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(Utf8(font.lfFaceName), t.font.face);
    EXPECT_EQ(font.lfWeight, t.font.weight);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(font.lfHeight, -MulDiv(t.font.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);
}

// The font as the resource states it; the dialog manager may make its font with the default
// character set instead, so the resource's own bytes are read.
TEST(ProgramResources, Dialog102NamesTheTemplatesFontWithItsCharacterSet) {
    const std::vector<unsigned char> bytes =
        HiddenDialogTemplate(GetModuleHandleW(nullptr), PanelTemplate().resourceId);
    const TemplateFont font = TemplateReader(bytes).font;
    const FontTemplate& want = PanelTemplate().font;
    EXPECT_EQ(font.pointSize, want.pointSize);
    EXPECT_EQ(font.weight, want.weight);
    EXPECT_EQ(font.italic, 0);
    EXPECT_EQ(font.charSet, want.charSet);
    EXPECT_EQ(Utf8(font.face), want.face);
}

std::vector<std::uint32_t> IconPixels(HICON icon, int& width, int& height) {
    ICONINFO info{};
    std::vector<std::uint32_t> pixels;
    if (!GetIconInfo(icon, &info)) return pixels;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    width = bitmap.bmWidth;
    height = bitmap.bmHeight;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;  // top row first, as the icon data has it
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    pixels.resize(static_cast<std::size_t>(width) * height);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(height), pixels.data(), &bmi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

// At each size Windows asks for, icon 128 holds the picture drawn at that size (a size it
// lacked would come scaled from another, with other pixels); at 32, the icon's own picture.
TEST(ProgramResources, Icon128IsTheIconPictureAtEachSizeWindowsDraws) {
    EXPECT_EQ(DrawIcon(32), std::vector<std::uint32_t>(MainIcon().argb, MainIcon().argb + 32 * 32));
    for (const int size : {16, 24, 32, 48, 256}) {
        const std::vector<std::uint32_t> want = DrawIcon(size);
        auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                                  MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, size,
                                                  size, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr) << size;
        int width = 0;
        int height = 0;
        const std::vector<std::uint32_t> got = IconPixels(icon, width, height);
        DestroyIcon(icon);
        ASSERT_EQ(width, size);
        ASSERT_EQ(height, size);
        for (int i = 0; i < width * height; ++i) {
            ASSERT_EQ(got[i], want[static_cast<std::size_t>(i)])
                << size << ": pixel " << i % width << "," << i / width;
        }
    }
}

std::string ResourceBytes(const wchar_t* type, int id) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return {};
    const void* data = LockResource(LoadResource(module, found));
    return data != nullptr
               ? std::string(static_cast<const char*>(data), SizeofResource(module, found))
               : std::string();
}

TEST(ProgramResources, Wave131IsTheAlarmAndTheManifestAsksForCommonControls6) {
    const SoundBytes alarm = AlarmWave();
    const std::wstring waveType = Utf16(kAlarmWaveType);
    EXPECT_EQ(ResourceBytes(waveType.c_str(), IDR_ALARM_WAVE),
              std::string(reinterpret_cast<const char*>(alarm.data), alarm.size));
    const std::string manifest = ResourceBytes(MAKEINTRESOURCEW(24), 1);  // RT_MANIFEST
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("<dpiAware"), std::string::npos);
}

TEST(DialogResource, ClearingTheVisibleStyleKeepsEveryOtherBit) {
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME;
    const struct {
        const char* layout;
        std::vector<unsigned char> head;  // the bytes before the style
    } layouts[] = {
        {"plain", {}},
        {"extended", {1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& l : layouts) {
        std::vector<unsigned char> bytes = l.head;
        bytes.resize(l.head.size() + 4);
        std::memcpy(bytes.data() + l.head.size(), &style, 4);
        bytes.push_back(0x5A);  // what follows stays too
        ASSERT_TRUE(ClearVisibleStyle(bytes)) << l.layout;
        DWORD cleared = 0;
        std::memcpy(&cleared, bytes.data() + l.head.size(), 4);
        EXPECT_EQ(cleared, style & ~static_cast<DWORD>(WS_VISIBLE)) << l.layout;
        EXPECT_EQ(bytes.back(), 0x5A) << l.layout;
    }
    std::vector<unsigned char> tooShort = {1, 0, 0xFF, 0xFF, 0, 0};
    EXPECT_FALSE(ClearVisibleStyle(tooShort));
    EXPECT_TRUE(HiddenDialogTemplate(GetModuleHandleW(nullptr), 4711).empty());
}

// The font's point size is found behind the caption of dialog 102 and set there alone.
// Bytes that hold no extended template with a font have none.
TEST(DialogResource, TheTemplatesFontSizeIsReadAndSetInPlace) {
    std::vector<unsigned char> bytes = HiddenDialogTemplate(GetModuleHandleW(nullptr), 102);
    ASSERT_EQ(DialogFontPoints(bytes), PanelTemplate().font.pointSize);
    const std::vector<unsigned char> before = bytes;
    ASSERT_TRUE(SetDialogFontPoints(bytes, 5));
    EXPECT_EQ(DialogFontPoints(bytes), 5);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) differing += bytes[i] != before[i] ? 1 : 0;
    EXPECT_EQ(differing, 1u);  // the low byte of the size
    EXPECT_FALSE(SetDialogFontPoints(bytes, 0));

    std::vector<unsigned char> plain(64, 0);
    std::vector<unsigned char> cut(before.begin(), before.begin() + 30);
    for (std::vector<unsigned char>* none : {&plain, &cut}) {
        EXPECT_EQ(DialogFontPoints(*none), 0);
        EXPECT_FALSE(SetDialogFontPoints(*none, 7));
    }
}

}  // namespace
}  // namespace pelmar
