// A record loaded again: the samples into a stream just large enough, bad and cut lines told
// in one message, a file that is no record refused, a read that fails said with its reason,
// and a record a panel goes on appending to read to its last whole line each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "history/record_load.h"
#include "history/record_reader.h"
#include "history/record_texts.h"

namespace pelmar::history {
namespace {

const std::string kHead = "time,serial,kind,mode,value,unit,threshold,alarm,background\r\n";

// One line a second from 2027-01-05 10:00:00 UTC, its value the second's number.
std::string Line(int second) {
    const std::string ss = (second < 10 ? "0" : "") + std::to_string(second);
    return "2027-01-05T10:00:" + ss + "+00:00,7,4,1," + std::to_string(second) +
           ",мкЗв/ч,0.3,0,0.1\r\n";
}

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += Line(i);
    return text;
}

// A file in memory handed out `chunk` bytes at a time, whose read fails once `failAt` bytes
// have gone.
class FailingBytes : public MemoryRecordBytes {
public:
    FailingBytes(const std::string& text, std::size_t chunk, std::size_t failAt)
        : MemoryRecordBytes(text, chunk), m_failAt(failAt) {}
    bool Read(char* into, std::size_t room, std::size_t& got, std::string& reason) override {
        if (m_handed >= m_failAt) {
            reason = "Input/output error";
            return false;
        }
        const bool read = MemoryRecordBytes::Read(into, room, got, reason);
        m_handed += got;
        return read;
    }

private:
    std::size_t m_failAt;
    std::size_t m_handed = 0;
};

LoadedRecord Loaded(const std::string& text, std::size_t chunk = 7) {
    MemoryRecordBytes bytes(text, chunk);
    return LoadRecord(bytes);
}

std::string BadLines(std::size_t count, std::size_t first) {
    return std::string(text::kRecordBadLines) + " " + std::to_string(count) + " " +
           text::kRecordFirstBadLine + " " + std::to_string(first) + ")";
}

TEST(LoadRecord, WhatEachFileGives) {
    const struct {
        const char* name;
        std::string text;
        bool shown;  // a stream to chart
        std::size_t samples;
        std::string message;
    } cases[] = {
        {"a whole record", kHead + Lines(5), true, 5, ""},
        {"the header alone", kHead, true, 0, ""},
        {"bad lines", kHead + Line(0) + "x,y\r\n" + Line(1) + "\r\n" + Line(2), true, 3,
         BadLines(2, 3)},
        {"a line cut by a crash", kHead + Lines(3) + "2027-01-05T10:00:03+00", true, 3, ""},
        {"bad lines and a cut one", kHead + "?\r\n" + Lines(2) + "2027", true, 2, BadLines(1, 2)},
        {"a list", "Hello, this is my shopping list\n", false, 0, text::kRecordNoHeader},
        {"a header cut short", "time,serial", false, 0, text::kRecordNoHeader},
        {"no bytes", "", false, 0, text::kRecordEmpty},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), false, 0, text::kRecordNoHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedRecord loaded = Loaded(c.text);
        ASSERT_EQ(loaded.stream != nullptr, c.shown);
        EXPECT_EQ(loaded.samples, c.samples);
        EXPECT_EQ(loaded.message, c.message);
        if (!c.shown) continue;
        const SampleHistory& history = loaded.stream->History();
        EXPECT_EQ(history.Size(), c.samples);
        EXPECT_EQ(history.Capacity(), std::max<std::size_t>(c.samples, 1))
            << "room for the record, not for a day";
    }
}

TEST(LoadRecord, TheSamplesInTheOrderOfTheirLinesWhateverTheChunks) {
    const std::string text = kHead + Lines(50);
    for (std::size_t chunk : {1u, 3u, 64u, 100000u}) {
        SCOPED_TRACE(chunk);
        const LoadedRecord loaded = Loaded(text, chunk);
        ASSERT_NE(loaded.stream, nullptr);
        const SampleHistory& history = loaded.stream->History();
        ASSERT_EQ(history.Size(), 50u);
        for (std::size_t i = 0; i < history.Size(); ++i) {
            EXPECT_EQ(history[i].value, static_cast<double>(i));
            EXPECT_EQ(history[i].mode, 1);
            EXPECT_EQ(history.TimeAt(i) - history.TimeAt(0), std::chrono::seconds(i));
        }
    }
}

TEST(LoadRecord, AReadThatFailsRefusesTheRecordWithTheReason) {
    const std::string text = kHead + Lines(10);
    FailingBytes bytes(text, 16, 200);
    const LoadedRecord loaded = LoadRecord(bytes);
    EXPECT_EQ(loaded.stream, nullptr);
    EXPECT_EQ(loaded.message, std::string(text::kRecordUnreadable) + "\nInput/output error");
}

TEST(LoadRecord, AFileThatDoesNotOpenIsNamedWithTheReason) {
    const LoadedRecord loaded =
        LoadRecordAt("/home/op/r.csv", [](const std::string& path, std::string& reason) {
            EXPECT_EQ(path, "/home/op/r.csv");
            reason = "Permission denied";
            return std::unique_ptr<RecordBytes>();
        });
    EXPECT_EQ(loaded.stream, nullptr);
    EXPECT_EQ(loaded.message,
              std::string(text::kRecordNotOpened) + "\n/home/op/r.csv\nPermission denied");
}

// A panel writes a line in pieces as the loader reads: each load ends at the last whole line
// there is, and the next one finds the line whole.
TEST(LoadRecord, ARecordBeingAppendedToIsReadToItsLastWholeLine) {
    std::string file = kHead + Lines(3);
    const std::string next = Line(3);
    file += next.substr(0, 20);
    const LoadedRecord before = Loaded(file);
    ASSERT_NE(before.stream, nullptr);
    EXPECT_EQ(before.samples, 3u);
    EXPECT_EQ(before.message, "") << "a line being written is no bad line";
    file += next.substr(20) + Line(4);
    const LoadedRecord after = Loaded(file);
    ASSERT_NE(after.stream, nullptr);
    EXPECT_EQ(after.samples, 5u);
    EXPECT_EQ(after.stream->History().Newest().value, 4.0);
}

TEST(RecordViewTitle, TheFilesNameWithoutItsFolder) {
    EXPECT_EQ(RecordViewTitle("/home/op/pelmar-7.csv"), "График — pelmar-7.csv");
    EXPECT_EQ(RecordViewTitle("C:\\Users\\op\\Documents\\r.csv"), "График — r.csv");
    EXPECT_EQ(RecordViewTitle("D:/a\\b/r 2.csv"), "График — r 2.csv");
    EXPECT_EQ(RecordViewTitle("r.csv"), "График — r.csv");
}

}  // namespace
}  // namespace pelmar::history
