// The record's file on Windows: created or appended to, never on the meter's drive, never a
// device.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "history/record_load.h"
#include "panel/record_line.h"
#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_record_bytes.h"
#include "platform/win32/win32_record_files.h"

namespace pelmar {
namespace {

// A file name of its own in the temporary folder, removed when the test ends.
class TempFile {
public:
    // GetTempPathW ends the folder with a backslash, so the name is joined on directly. Deleting
    // first clears what an aborted run may have left, so that a test starts with no file.
    explicit TempFile(const wchar_t* name) {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        m_path = std::wstring(folder) + name;
        DeleteFileW(m_path.c_str());
    }
    ~TempFile() { DeleteFileW(m_path.c_str()); }
    std::string Utf8Path() const { return Utf8(m_path); }
    std::wstring Path() const { return m_path; }
    bool Exists() const { return GetFileAttributesW(m_path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    // Gives at most the first 4096 bytes, and an empty string when the file can't be opened, so a
    // missing file and an empty one look alike here.
    std::string Text() const {
        HANDLE file = CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return {};
        char text[4096];
        DWORD got = 0;
        ReadFile(file, text, sizeof text, &got, nullptr);
        CloseHandle(file);
        return std::string(text, got);
    }

private:
    std::wstring m_path;
};

// Where Wine keeps a Windows path on its host; empty on Windows itself.
std::string HostPath(const std::wstring& path) {
    using ToHost = char*(CDECL*)(LPCWSTR);
    const auto toHost = reinterpret_cast<ToHost>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (toHost == nullptr) return {};
    char* host = toHost(path.c_str());
    if (host == nullptr) return {};
    std::string text = host;
    HeapFree(GetProcessHeap(), 0, host);
    return text;
}

// Runs a program of Wine's host with its arguments (Wine's start /unix) and waits for it:
// what the host does to a file is what no Windows share mode stands in the way of.
bool RunOnHost(const std::string& program, const std::vector<std::string>& args) {
    std::wstring command = L"start.exe /wait /unix " + Utf16(program);
    for (const std::string& arg : args) command += L" \"" + Utf16(arg) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    constexpr DWORD kBoundMs = 60000;  // a host that never answers fails the test, not hangs it
    const bool ended = WaitForSingleObject(process.hProcess, kBoundMs) == WAIT_OBJECT_0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended;
}

// What the path names once the host's program has done its work: start /wait may return
// before a host program it launched has finished, so the answer is awaited, within a bound.
RecordPathState PathStateOnceItIs(RecordFile& file, RecordPathState wanted) {
    RecordPathState state = file.PathState();
    for (int i = 0; i < 200 && state != wanted; ++i) {
        Sleep(50);
        state = file.PathState();
    }
    return state;
}

TEST(Win32RecordFiles, CreatesAppendsAndTellsTheHeadAndTheLastByte) {
    // Declared before the opened records, so it is destroyed after them and deletes the file once
    // their handles are gone.
    TempFile csv(L"pelmar-record-test.csv");
    Win32RecordFiles files;
    {
        OpenedRecordFile opened = files.Open(csv.Utf8Path(), "Q:");
        ASSERT_TRUE(opened.file) << opened.reason;
        EXPECT_TRUE(opened.head.empty());
        // A new file counts as ending in a newline: the first row needs no line break before it.
        EXPECT_TRUE(opened.endsWithNewline);
        std::string reason;
        EXPECT_TRUE(opened.file->Append("a,b\r\n", reason));
        // Left without a line end, so that the second Open has an unfinished last line to report.
        EXPECT_TRUE(opened.file->Append("cut", reason));
    }
    OpenedRecordFile again = files.Open(csv.Utf8Path(), "Q:");
    ASSERT_TRUE(again.file) << again.reason;
    EXPECT_EQ(again.head, "a,b\r\ncut");
    EXPECT_FALSE(again.endsWithNewline);
    std::string reason;
    EXPECT_TRUE(again.file->Append("\r\nc\r\n", reason));
    again.file.reset();
    EXPECT_EQ(csv.Text(), "a,b\r\ncut\r\nc\r\n") << "appended, never truncated";
}

TEST(Win32RecordFiles, NothingIsCreatedOnTheMetersDrive) {
    TempFile csv(L"pelmar-record-meter.csv");
    const std::string letter = csv.Utf8Path().substr(0, 2);
    Win32RecordFiles files;
    // Flipping bit 0x20 changes the case of an ASCII letter: "C:" (0x43) also gives "c:" (0x63),
    // and both must match the path's drive.
    for (const std::string& root :
         {letter, std::string(1, static_cast<char>(letter[0] ^ 0x20)) + ":"}) {
        OpenedRecordFile opened = files.Open(csv.Utf8Path(), root);
        EXPECT_TRUE(opened.onMeterDisk) << root;
        EXPECT_FALSE(opened.file);
    }
    EXPECT_FALSE(csv.Exists());
}

TEST(Win32RecordFiles, RefusesADeviceAndAMissingFolderWithTheSystemsReason) {
    Win32RecordFiles files;
    // Windows opens NUL by name like a file, so a successful open alone doesn't prove a disk file.
    OpenedRecordFile device = files.Open("NUL", "Q:");
    EXPECT_FALSE(device.file);
    EXPECT_EQ(device.reason, "not a file on a disk");
    TempFile missing(L"pelmar-no-such-folder\\r.csv");
    OpenedRecordFile nowhere = files.Open(missing.Utf8Path(), "Q:");
    EXPECT_FALSE(nowhere.file);
    // Error 3 is ERROR_PATH_NOT_FOUND. Only the number is sought, since the system's message text
    // depends on its language.
    EXPECT_NE(nowhere.reason.find("(error 3)"), std::string::npos) << nowhere.reason;
}

// Windows keeps the record's file from being deleted or replaced while it is open, so the
// path goes on naming it; Wine's host (or a file server) need not, and the file then tells it.
TEST(Win32RecordFiles, TellsWhenItsPathNoLongerNamesTheFileOpen) {
    TempFile csv(L"pelmar-record-gone.csv");
    TempFile other(L"pelmar-record-other.csv");
    Win32RecordFiles files;
    OpenedRecordFile opened = files.Open(csv.Utf8Path(), "Q:");
    ASSERT_TRUE(opened.file) << opened.reason;
    EXPECT_EQ(opened.file->PathState(), RecordPathState::Same);

    EXPECT_FALSE(DeleteFileW(csv.Path().c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    HANDLE made = CreateFileW(other.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);
    EXPECT_FALSE(MoveFileExW(other.Path().c_str(), csv.Path().c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(opened.file->PathState(), RecordPathState::Same);

    const std::string hostCsv = HostPath(csv.Path());
    if (hostCsv.empty()) GTEST_SKIP() << "no Wine host to take the file away under the handle";
    const std::string hostOther = HostPath(other.Path());
    std::string reason;
    ASSERT_TRUE(RunOnHost("/bin/mv", {hostOther, hostCsv}));
    EXPECT_EQ(PathStateOnceItIs(*opened.file, RecordPathState::Replaced),
              RecordPathState::Replaced);
    EXPECT_TRUE(opened.file->Append("line\r\n", reason)) << reason;
    ASSERT_TRUE(RunOnHost("/bin/rm", {hostCsv}));
    EXPECT_EQ(PathStateOnceItIs(*opened.file, RecordPathState::Deleted), RecordPathState::Deleted);
    EXPECT_FALSE(csv.Exists());
    EXPECT_TRUE(opened.file->Append("line\r\n", reason)) << reason;
}

// The record's end found on a real file: a big file's last bytes, past a line a crash cut.
TEST(Win32RecordFiles, TellsTheLastBytesWhereTheNewestLineIs) {
    TempFile csv(L"pelmar-record-tail.csv");
    Win32RecordFiles files;
    const std::string last = "2027-01-05T10:00:09+03:00,7,4,1,0.1,мкЗв/ч,0.3,0,0.1\r\n";
    const std::string text =
        RecordHeader() + std::string(2 * kRecordTailBytes, 'x') + "\r\n" + last + "2027-01-05T1";
    {
        OpenedRecordFile made = files.Open(csv.Utf8Path(), "Q:");
        ASSERT_TRUE(made.file) << made.reason;
        std::string reason;
        ASSERT_TRUE(made.file->Append(text, reason)) << reason;
    }
    const OpenedRecordFile opened = files.Open(csv.Utf8Path(), "Q:");
    ASSERT_TRUE(opened.file) << opened.reason;
    EXPECT_EQ(opened.size, text.size());
    EXPECT_EQ(opened.tail, text.substr(text.size() - kRecordTailBytes));
    EXPECT_FALSE(opened.endsWithNewline);
    const RecordEnd end = RecordEndOf(opened.tail, opened.size);
    EXPECT_EQ(end.kind, RecordEnd::Kind::At);
    EXPECT_EQ(end.time, std::chrono::system_clock::time_point(std::chrono::seconds(1'799'132'409)));
}

// The panel holds its record open for writing; the chart of it reads it all the same, to the
// last whole line, and the panel goes on appending.
TEST(Win32RecordFiles, ARecordHeldOpenIsReadAsItGrows) {
    TempFile csv(L"pelmar-record-view.csv");
    Win32RecordFiles files;
    OpenedRecordFile writing = files.Open(csv.Utf8Path(), "Q:");
    ASSERT_TRUE(writing.file) << writing.reason;
    std::string reason;
    const std::string line = "2027-01-05T10:00:09+00:00,7,4,1,0.1,мкЗв/ч,0.3,0,0.1\r\n";
    ASSERT_TRUE(writing.file->Append(RecordHeader() + line + line.substr(0, 30), reason));
    const history::LoadedRecord first =
        history::LoadRecordAt(csv.Utf8Path(), &OpenWin32RecordBytes);
    ASSERT_NE(first.stream, nullptr) << first.message;
    EXPECT_EQ(first.samples, 1u);
    EXPECT_EQ(first.message, "") << "the line being written is not bad";
    ASSERT_TRUE(writing.file->Append(line.substr(30), reason)) << "the reader stops no writer";
    const history::LoadedRecord second =
        history::LoadRecordAt(csv.Utf8Path(), &OpenWin32RecordBytes);
    ASSERT_NE(second.stream, nullptr);
    EXPECT_EQ(second.samples, 2u);

    std::string why;
    EXPECT_EQ(OpenWin32RecordBytes(csv.Utf8Path() + ".none", why), nullptr);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(OpenWin32RecordBytes("NUL", why), nullptr) << "a device is no record";
}

}  // namespace
}  // namespace pelmar
