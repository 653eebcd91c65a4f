// Playback through ALSA, captured by a configuration whose default device is a file.
#include "platform/linux/alsa_sound_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "res/alarm_sound.h"
#include "res/wave/riff_wave.h"
#include "temp_folder.h"

namespace pelmar {
namespace {

using testing::ReadWholeFile;
using testing::TempFolder;
using Bytes = WaveBytes;
namespace fs = std::filesystem;

// Points ALSA at a configuration of the test's own for as long as the test runs.
class AlsaConfiguration {
public:
    // The file must exist before the variable names it, and the old value is saved before it is
    // overwritten so the destructor can put it back.
    explicit AlsaConfiguration(const std::string& text) {
        testing::WriteWholeFile(m_folder / "asound.conf", text);
        const char* old = std::getenv("ALSA_CONFIG_PATH");
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // changes the same variable.
        if (old != nullptr) m_old = old;
        ::setenv("ALSA_CONFIG_PATH", (m_folder / "asound.conf").c_str(), 1);
    }
    // This body runs before m_folder is destroyed, so the variable stops naming the configuration
    // before its folder goes.
    ~AlsaConfiguration() {
        if (m_old) {
            ::setenv("ALSA_CONFIG_PATH", m_old->c_str(), 1);
        } else {
            ::unsetenv("ALSA_CONFIG_PATH");
        }
    }
    fs::path operator/(const std::string& name) const { return m_folder / name; }

private:
    TempFolder m_folder;
    // Empty means the variable was not set at all, which is restored by unsetting it, not by
    // setting an empty value.
    std::optional<std::string> m_old;
};

// The file plugin writes the raw frames to `out` and hands them on to a null slave, so no sound
// card is needed. The "!" replaces an existing default instead of merging with it.
std::string FileCapture(const fs::path& out) {
    return "pcm.!default {\n"
           "  type file\n"
           "  slave.pcm { type null }\n"
           "  file \"" +
           out.string() +
           "\"\n"
           "  format \"raw\"\n"
           "}\n";
}

// The cast wraps modulo 256: 3, 10, 17 and so on, with index 37 giving 262, stored as 6.
// Neighbouring bytes always differ, so a dropped, repeated or swapped byte shows in the
// comparison.
Bytes Ramp(std::size_t count) {
    Bytes samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<unsigned char>(i * 7 + 3);
    return samples;
}

TEST(AlsaSoundPlayer, PlaysExactlyTheSampleBytes) {
    struct Case {
        const char* what;
        WaveFormat format;
        std::size_t bytes;
    };
    // The sizes are whole frames: 2360 of one byte each, and 4000 / 4 = 1000 in stereo.
    for (const Case& c : {Case{"mono 8-bit at 8000", WaveFormat{}, 2360},
                          Case{"stereo 16-bit at 22050", WaveFormat{1, 2, 22050, 16, 4}, 4000}}) {
        SCOPED_TRACE(c.what);
        TempFolder capture;
        AlsaConfiguration alsa(FileCapture(capture / "out.raw"));
        const Bytes samples = Ramp(c.bytes);
        // The trailing "LIST" chunk would add 'i' bytes to the capture if playback ran past the
        // end of "data".
        const Bytes wave =
            WaveFile({WaveChunk("fmt ", WaveFmtBody(c.format)), WaveChunk("data", samples),
                      WaveChunk("LIST", Bytes(48, 'i'))});

        AlsaSoundPlayer().PlayWave(wave.data(), wave.size());

        EXPECT_EQ(ReadWholeFile(capture / "out.raw"), std::string(samples.begin(), samples.end()));
    }
}

// The panel's own alarm: 8-bit mono at 8000 Hz, 2360 sample bytes after a 16-byte "fmt ",
// then a "LIST" chunk that must not be played.
TEST(AlsaSoundPlayer, PlaysTheAlarmSoundsSamplesOnly) {
    const SoundBytes alarm = AlarmWave();
    std::optional<WaveSound> wave = ParseWave(alarm.data, alarm.size);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->channels, 1u);
    EXPECT_EQ(wave->sampleRate, 8000u);
    EXPECT_EQ(wave->bitsPerSample, 8u);
    // 44 is the 12-byte RIFF header, 8 + 16 for "fmt " and 8 for the "data" header.
    EXPECT_EQ(wave->samples, alarm.data + 44);
    // Fatal on mismatch, since the count is used below as a byte length; at 8-bit mono one frame
    // is one byte.
    ASSERT_EQ(wave->frames, 2360u);

    TempFolder capture;
    AlsaConfiguration alsa(FileCapture(capture / "out.raw"));
    AlsaSoundPlayer().PlayWave(alarm.data, alarm.size);
    EXPECT_EQ(ReadWholeFile(capture / "out.raw"),
              std::string(reinterpret_cast<const char*>(wave->samples), wave->frames));
}

TEST(AlsaSoundPlayer, WithoutAUsableDeviceReturnsSilently) {
    const Bytes wave =
        WaveFile({WaveChunk("fmt ", WaveFmtBody(WaveFormat{})), WaveChunk("data", Ramp(800))});
    for (const char* config : {"", "pcm.!default { type hw card 97 }\n",
                               "pcm.!default { type nosuchplugin }\n", "pcm.!default {{{ broken"}) {
        SCOPED_TRACE(config);
        AlsaConfiguration alsa(config);
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        AlsaSoundPlayer().PlayWave(wave.data(), wave.size());
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        // ALSA's library prints its errors to stderr by default, so this also covers messages the
        // player does not write itself.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

TEST(AlsaSoundPlayer, MalformedWaveOpensNoDevice) {
    TempFolder capture;
    AlsaConfiguration alsa(FileCapture(capture / "out.raw"));
    const Bytes fmt = WaveChunk("fmt ", WaveFmtBody(WaveFormat{}));
    const Bytes noData = WaveFile({fmt});
    const Bytes empty = WaveFile({fmt, WaveChunk("data", {})});
    AlsaSoundPlayer player;
    player.PlayWave(noData.data(), noData.size());
    player.PlayWave(empty.data(), empty.size());
    player.PlayWave(nullptr, 0);
    // The file plugin is what would create out.raw, so its absence covers all three calls above.
    EXPECT_FALSE(fs::exists(capture / "out.raw"));
}

}  // namespace
}  // namespace pelmar
