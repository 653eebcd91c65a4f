// One revision's drive channel, Linux drive services and status parse, compiled by
// against-revision under a namespace of its own (-Dpelmar=...) and reached through plain C
// entry points named by ENTRY.
#include <optional>
#include <string>
#include <string_view>

#include "device/number_text.h"
#include "link/drive_channel.h"
#include "link/status_record.h"
#include "platform/linux/linux_drive_services.h"

#define PELMAR_JOIN2(a, b) a##b
#define PELMAR_JOIN(a, b) PELMAR_JOIN2(a, b)
#define PELMAR_ENTRY(name) PELMAR_JOIN(ENTRY, name)

namespace {

class Quiet : public pelmar::LinkFailureHandler {
public:
    void OnLinkFailure(pelmar::FailedTransfer) override {}
};

// A channel connected by a scan to the folder bound to D:.
struct Rig {
    explicit Rig(const std::string& folder)
        : drives("/",
                 [folder](const std::string& name) {
                     return name == "PELMAR_DRIVE_D" ? std::optional<std::string>(folder)
                                                     : std::nullopt;
                 }),
          channel(state, drives, quiet) {
        channel.ScanDrives();
    }
    pelmar::LinuxDriveServices drives;
    pelmar::DeviceState state;
    Quiet quiet;
    pelmar::DriveChannel channel;
    pelmar::AlignedBlock out = pelmar::AlignedBlock::Allocate();
    pelmar::AlignedBlock in = pelmar::AlignedBlock::Allocate();
    pelmar::DeviceState parsed;
};

}  // namespace

extern "C" void* PELMAR_ENTRY(_open)(const char* folder) {
    auto* rig = new Rig(folder);
    if (rig->channel.m_bLinkDown == 0) return rig;
    delete rig;
    return nullptr;
}

extern "C" void PELMAR_ENTRY(_close)(void* rig) {
    delete static_cast<Rig*>(rig);
}

// One poll through the channel: the command, the read and the parse.
extern "C" void PELMAR_ENTRY(_poll_channel)(void* rig) {
    static_cast<Rig*>(rig)->channel.ReadStatus();
}

// The same transfers through the services alone.
extern "C" void PELMAR_ENTRY(_poll_services)(void* p) {
    Rig& rig = *static_cast<Rig*>(p);
    pelmar::DriveServices::FileHandle file =
        rig.drives.OpenForWrite("D:ZATA.TXT", pelmar::CreateMode::ExistingOnly);
    rig.drives.WriteBlock(file, rig.out.get(), 512);
    rig.drives.Close(file);
    file = rig.drives.OpenForRead("D:DATA.TXT");
    if (rig.drives.QuerySize(file)) rig.drives.ReadBlock(file, rig.in.get(), 512);
    rig.drives.Close(file);
}

// The parse of one block alone.
extern "C" int PELMAR_ENTRY(_parse)(void* p, const unsigned char* block) {
    Rig& rig = *static_cast<Rig*>(p);
    pelmar::ParseStatusBlock(*reinterpret_cast<const unsigned char(*)[512]>(block), rig.parsed);
    return rig.parsed.m_nSerial;
}

// The readers, for the equivalence run.
extern "C" double PELMAR_ENTRY(_read_real)(const char* text, std::size_t size) {
    return pelmar::ReadReal(std::string_view(text, size));
}

extern "C" std::size_t PELMAR_ENTRY(_real_prefix)(const char* text, std::size_t size) {
    return pelmar::RealPrefixLength(std::string_view(text, size));
}

extern "C" int PELMAR_ENTRY(_read_int)(const char* text, std::size_t size) {
    return pelmar::ReadInt(std::string_view(text, size));
}

extern "C" double PELMAR_ENTRY(_next_real)(const unsigned char* block, int* pos) {
    return pelmar::NextReal(block, *pos);
}

extern "C" int PELMAR_ENTRY(_next_int)(const unsigned char* block, int* pos) {
    return pelmar::NextInt(block, *pos);
}
