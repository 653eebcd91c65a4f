// Build-time generator of the Windows resources: writes the resource script, the icon file
// and the alarm's WAVE file from res/'s data, so the Win32 dialog and the Qt window share
// one template, one icon and one sound.
// Usage: gen_win32_resources OUTDIR MANIFEST VERSION (VERSION as MAJOR.MINOR.PATCH)
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/gen/ico_file.h"
#include "platform/win32/gen/resource_script.h"
#include "res/alarm_sound.h"
#include "res/dialog_template.h"
#include "res/icon.h"

namespace {

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(data, 1, size, out) == size;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed)
        std::fprintf(stderr, "gen_win32_resources: cannot write %s\n", path.c_str());
    return written && closed;
}

// "MAJOR.MINOR.PATCH", each a decimal number, nothing else.
bool ParseVersion(const char* text, pelmar::ProgramVersion& version) {
    const char* end = text + std::char_traits<char>::length(text);
    int* parts[] = {&version.major, &version.minor, &version.patch};
    const char* at = text;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto [next, error] = std::from_chars(at, end, *parts[i]);
        if (error != std::errc() || next == at) return false;
        at = next;
        if (i < 2) {
            if (at == end || *at != '.') return false;
            ++at;
        }
    }
    return at == end;
}

}  // namespace

int main(int argc, char** argv) {
    pelmar::ProgramVersion version;
    if (argc != 4 || !ParseVersion(argv[3], version)) {
        std::fprintf(stderr, "usage: %s OUTDIR MANIFEST MAJOR.MINOR.PATCH\n",
                     argc > 0 ? argv[0] : "gen");
        return 2;
    }
    const std::string dir = argv[1];
    const pelmar::ResourceFiles files{dir + "/pelmar.ico", dir + "/alarm.wav", argv[2]};

    // Each size drawn anew rather than scaled by the system; 32 is icon 128's picture itself.
    std::vector<std::vector<std::uint32_t>> pictures;
    std::vector<pelmar::IconImage> images;
    for (const int size : pelmar::kProgramIconSizes) pictures.push_back(pelmar::DrawIcon(size));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int size = pelmar::kProgramIconSizes[i];
        images.push_back({size, size, pictures[i].data()});
    }
    const std::vector<std::uint8_t> ico = pelmar::IcoFile(images);
    const pelmar::SoundBytes wave = pelmar::AlarmWave();
    const std::string script = pelmar::ResourceScript(pelmar::PanelTemplate(), files, version);
    if (ico.empty() || wave.data == nullptr) {
        std::fprintf(stderr, "gen_win32_resources: no icon or no sound to write\n");
        return 1;
    }
    const bool ok = WriteFile(files.icon, ico.data(), ico.size()) &&
                    WriteFile(files.wave, wave.data, wave.size) &&
                    WriteFile(dir + "/pelmar.rc", script.data(), script.size());
    return ok ? 0 : 1;
}
