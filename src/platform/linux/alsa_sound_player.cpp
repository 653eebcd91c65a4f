// Synchronous playback of a WAVE file through ALSA, without a word on the terminal.
#include "platform/linux/alsa_sound_player.h"

#include <alsa/asoundlib.h>

#include <memory>

#include "res/wave/riff_wave.h"

namespace pelmar {
namespace {

constexpr unsigned kLatencyMicroseconds = 100000;
constexpr int kMaxRecoveries = 8;

void SwallowAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its complaints (no such device, a broken configuration) to stderr unless a
// handler takes them; a missing sound card is no news to the operator.
class QuietAlsa {
public:
    QuietAlsa() { snd_lib_error_set_handler(SwallowAlsaMessage); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

struct PcmClose {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmClose>;

bool WriteAll(snd_pcm_t* pcm, const WaveSound& wave) {
    const std::size_t frameBytes = wave.channels * wave.bitsPerSample / 8;
    const unsigned char* next = wave.samples;
    snd_pcm_uframes_t left = wave.frames;
    int recoveries = 0;
    while (left > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, next, left);
        if (written < 0) {
            // An underrun or a suspend is recovered a few times; anything else ends the sound.
            if (++recoveries > kMaxRecoveries || snd_pcm_recover(pcm, written, 1) < 0) {
                return false;
            }
            continue;
        }
        if (written == 0) return false;
        next += static_cast<std::size_t>(written) * frameBytes;
        left -= static_cast<snd_pcm_uframes_t>(written);
    }
    return true;
}

}  // namespace

void AlsaSoundPlayer::PlayWave(const unsigned char* data, std::size_t size) {
    std::optional<WaveSound> wave = ParseWave(data, size);
    if (!wave || wave->frames == 0) return;

    QuietAlsa quiet;
    snd_pcm_t* opened = nullptr;
    if (snd_pcm_open(&opened, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return;
    Pcm pcm(opened);
    const snd_pcm_format_t format =
        wave->bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_set_params(pcm.get(), format, SND_PCM_ACCESS_RW_INTERLEAVED, wave->channels,
                           wave->sampleRate, 1, kLatencyMicroseconds) < 0) {
        return;
    }
    if (WriteAll(pcm.get(), *wave)) snd_pcm_drain(pcm.get());
}

}  // namespace pelmar
