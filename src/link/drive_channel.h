// The drive channel: finds the meter's disk and moves every command block and status block.
// Its members keep the names the rest of the panel uses; CPelmarDlg inherits them.
#pragma once

#include <string>

#include "device/device_state.h"
#include "link/aligned_block.h"
#include "link/drive_services.h"
#include "link/link_log.h"
#include "link/status_record.h"

namespace pelmar {

// The transfer that failed.
enum class FailedTransfer {
    // The command file did not open, or its block did not reach the meter whole.
    Command,
    // The data file did not open, its size could not be queried or its read failed, or what
    // it gave holds no status record (no bytes at all, or not a single status key).
    StatusRead,
};

// What happens when a transfer fails is the panel's business (the message, the timer, the
// end of the dialog). The channel calls it once per failure, with the link flag already 1
// and no file open; the link stays down from then on.
class LinkFailureHandler {
public:
    virtual ~LinkFailureHandler() = default;
    virtual void OnLinkFailure(FailedTransfer transfer) = 0;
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
    // the link is down from then on, so a late tick cannot write through a freed block. The
    // claim on the drive goes with it.
    void ReleaseIoBlock();
    // One attempt at a command after a failure, whatever the link flag: only to the drive the
    // scan took, never creating the command file, and reported nowhere. True when the whole
    // block was written. The link stays down.
    bool TryCommandOnce(const char* command);
    // Where the scan says why it passed each drive over and a failed transfer says which
    // file failed and why; silent until set. The log must outlive the channel.
    void SetLinkLog(LinkLog& log) { m_log = &log; }

    // What the last status read left in the receive block, and the transfer block (null
    // once released): to look at, never to write through.
    const unsigned char* ReceivedBlock() const { return m_rxBlock; }
    const unsigned char* IoBlock() const { return m_pIoBlock.get(); }

    // The drive the scan took ("E:") and its data file ("E:DATA.TXT"), and the link flag.
    char m_szRoot[3] = {};
    char m_szDataPath[16] = {};
    int m_bLinkDown = 1;

protected:
    // The status-record parser over m_rxBlock, from the cursor m_nParsePos.
    void ParseStatus();
    std::string NextToken();
    double NextReal();
    int NextInt();

    AlignedBlock m_pIoBlock;
    // The command m_pIoBlock was last composed for, so that the poll's block, written every
    // second, is composed once; empty when the block holds none (or a longer one).
    char m_szComposed[8] = {};
    alignas(4096) unsigned char m_rxBlock[kBlockSize] = {};
    int m_nParsePos = 0;

private:
    enum class PollResult { CommandFailed, ReadFailed, NoRecord, Record };

    enum class ProbeResult { DoesNotOpen, Unreadable, NoMeterRecord, MeterRecord };

    // Reads the data file into m_rxBlock; the link flag is 0 afterwards only for MeterRecord.
    ProbeResult ProbeDataFile();
    // The poll's transfers: the poll command, then the status block into m_rxBlock. The link
    // flag is 0 afterwards only for Record; a failed command has run the failure path.
    PollResult PollTransfers();
    // Opens the command file and writes the command's block; the link flag is 1 afterwards.
    bool WriteCommandBlock(const char* command, CreateMode create);
    // The command's block into m_pIoBlock, unless it already holds it.
    void ComposeIoBlock(const char* command);
    void RunFailurePath(FailedTransfer transfer);
    // The text is built only when someone listens to the topic.
    template <typename Text>
    void Tell(LogTopic topic, const Text& text) {
        if (m_log->Enabled(topic)) m_log->Say(topic, text());
    }
    // " (the system's reason)", or nothing where the platform gives none.
    std::string Because() const;
    void TellReadFailure(const std::string& how);

    DeviceState& m_state;
    DriveServices& m_drives;
    LinkFailureHandler& m_failure;
    BlockAllocator m_allocateBlock;
    // Only the scan's poll of a candidate may create the command file.
    CreateMode m_commandFileCreate = CreateMode::ExistingOnly;
    // The scan took the drive m_szRoot names: the only drive that closing commands may reach.
    bool m_bDriveTaken = false;
    LinkLog* m_log = &SilentLinkLog();
    // What the last poll's read gave, for the diagnostics.
    long m_lastReadBytes = 0;
};

}  // namespace pelmar
