// The drive channel: finds the meter's disk and moves every command block and status block.
// Its members keep the names the rest of the panel uses; CPelmarDlg inherits them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "device/device_state.h"
#include "link/drive_services.h"

namespace pelmar {

constexpr std::size_t kBlockSize = 512;

// What the channel does when a transfer fails is the panel's business: it stops the refresh
// timer (a failed poll only), shows "Нарушена связь с прибором" and ends the dialog.
class LinkFailureHandler {
public:
    virtual ~LinkFailureHandler() = default;
    virtual void KillRefreshTimer() = 0;
    virtual void ShowLinkFailure() = 0;
};

// 512 bytes of page-aligned, zero-filled memory, as uncached transfers require. The memory
// comes from the portable aligned allocation, or from a platform's own page allocator
// handed in with the function that gives it back.
class AlignedBlock {
public:
    using Release = void (*)(unsigned char*);

    AlignedBlock() : m_data(nullptr, Free{nullptr}) {}
    // Takes over memory of at least 512 page-aligned, zero-filled bytes; null makes an empty
    // block.
    AlignedBlock(unsigned char* memory, Release release) : m_data(memory, Free{release}) {}
    // An empty block when memory is short.
    static AlignedBlock Allocate();
    unsigned char* get() const { return m_data.get(); }
    explicit operator bool() const { return m_data != nullptr; }
    void reset() { m_data.reset(); }

private:
    struct Free {
        Release release;
        void operator()(unsigned char* p) const { release(p); }
    };
    std::unique_ptr<unsigned char, Free> m_data;
};

class DriveChannel {
public:
    using BlockAllocator = AlignedBlock (*)();

    DriveChannel(DeviceState& state, DriveServices& drives, LinkFailureHandler& failure,
                 BlockAllocator allocateBlock = &AlignedBlock::Allocate);

    void ScanDrives();
    void SendCommand(const char* command);
    void ReadStatus();
    // The exit action gives the transfer block back once its closing commands are written;
    // the link is down from then on, so a late tick cannot write through a freed block.
    void ReleaseIoBlock();

    // The status-record parser over m_rxBlock.
    void ParseStatus();
    std::string NextToken();
    double NextReal();
    int NextInt();

    char m_szRoot[3] = {};
    char m_szDataPath[16] = {};
    int m_bLinkDown = 1;
    AlignedBlock m_pIoBlock;
    alignas(4096) unsigned char m_rxBlock[kBlockSize] = {};
    int m_nParsePos = 0;

private:
    bool ProbeDataFile();
    void RunFailurePath(bool poll);

    DeviceState& m_state;
    DriveServices& m_drives;
    LinkFailureHandler& m_failure;
    BlockAllocator m_allocateBlock;
    // Counts failure paths taken, so the scan can tell that one ran during a candidate's poll.
    unsigned m_nFailures = 0;
};

// Parses one status block into a device state, as a poll does; for tests, fuzzing and the
// meter stand-in's own checks.
void ParseStatusBlock(const unsigned char (&block)[kBlockSize], DeviceState& state);

}  // namespace pelmar
