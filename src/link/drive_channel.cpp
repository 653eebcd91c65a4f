// The channel's scan, command and poll. Each transfer opens its file, moves one block and
// closes it again, so the meter sees every block and every read comes from the meter.
#include "link/drive_channel.h"

#include <cstdio>
#include <cstring>

#include "device/commands.h"
#include "link/command_block.h"
#include "link/status_record.h"

namespace pelmar {

namespace {

constexpr long kBlockBytes = static_cast<long>(kBlockSize);
// The command file is the data file with its first letter replaced: "X:DATA.TXT" becomes
// "X:ZATA.TXT" while it is opened.
constexpr std::size_t kFirstLetterOfName = 2;

}  // namespace

DriveChannel::DriveChannel(DeviceState& state, DriveServices& drives, LinkFailureHandler& failure,
                           BlockAllocator allocateBlock)
    : m_state(state), m_drives(drives), m_failure(failure), m_allocateBlock(allocateBlock) {}

void DriveChannel::ScanDrives() {
    m_bLinkDown = 1;
    m_pIoBlock = m_allocateBlock();
    if (!m_pIoBlock) return;
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        m_szRoot[0] = letter;
        m_szRoot[1] = ':';
        m_szRoot[2] = '\0';
        if (m_drives.KindOfDrive(m_szRoot) != DriveKind::Removable) continue;
        std::snprintf(m_szDataPath, sizeof m_szDataPath, "%s%s", m_szRoot, "DATA.TXT");
        if (!ProbeDataFile()) continue;

        const unsigned failuresBefore = m_nFailures;
        ReadStatus();
        // The failure path has already ended the dialog: taking a later meter would switch
        // it on for a panel that is closing, and it would stay marked as held.
        if (m_nFailures != failuresBefore) {
            m_bLinkDown = 1;
            return;
        }
        if (m_bLinkDown == 0 && m_state.m_nPcLink == 0) return;
    }
    m_bLinkDown = 1;
}

bool DriveChannel::ProbeDataFile() {
    const DriveServices::FileHandle file = m_drives.OpenForRead(m_szDataPath);
    m_bLinkDown = file == DriveServices::kNoFile ? 1 : 0;
    if (file != DriveServices::kNoFile) m_drives.Close(file);
    return m_bLinkDown == 0;
}

void DriveChannel::SendCommand(const char* command) {
    if (m_bLinkDown != 0 || !m_pIoBlock) return;
    m_szDataPath[kFirstLetterOfName] = 'Z';
    const DriveServices::FileHandle file = m_drives.OpenForWrite(m_szDataPath);
    m_szDataPath[kFirstLetterOfName] = 'D';
    m_bLinkDown = 1;
    if (file == DriveServices::kNoFile) {
        RunFailurePath(false);
        return;
    }
    ComposeCommandBlock(m_pIoBlock.get(), command);
    const long written = m_drives.WriteBlock(file, m_pIoBlock.get(), kBlockSize);
    m_drives.Close(file);
    // A block that did not reach the meter whole is a lost command, not a good transfer.
    if (written != kBlockBytes) {
        RunFailurePath(false);
        return;
    }
    m_bLinkDown = 0;
}

void DriveChannel::ReadStatus() {
    if (m_bLinkDown != 0) return;
    // A failed poll command is reported by SendCommand; the read goes on regardless.
    SendCommand(cmd::Poll().c_str());
    const DriveServices::FileHandle file = m_drives.OpenForRead(m_szDataPath);
    m_bLinkDown = 1;
    if (file != DriveServices::kNoFile) {
        if (m_drives.QuerySize(file)) {
            const long got = m_drives.ReadBlock(file, m_rxBlock, kBlockSize);
            if (got >= 0 && got <= kBlockBytes) {
                // A short read must not leave an older status block behind its end.
                std::memset(m_rxBlock + got, 0, kBlockSize - static_cast<std::size_t>(got));
                m_bLinkDown = 0;
            }
        }
        m_drives.Close(file);
    }
    if (m_bLinkDown != 0) {
        RunFailurePath(true);
        return;
    }
    ParseStatus();
}

void DriveChannel::ReleaseIoBlock() {
    m_pIoBlock.reset();
    m_bLinkDown = 1;
}

void DriveChannel::RunFailurePath(bool poll) {
    ++m_nFailures;
    if (poll) m_failure.KillRefreshTimer();
    m_failure.ShowLinkFailure();
}

void DriveChannel::ParseStatus() {
    ParseStatusRecord(m_rxBlock, m_nParsePos, m_state);
}

// The same steps the parse above is made of, at the channel's own cursor.
std::string DriveChannel::NextToken() {
    return std::string(pelmar::NextToken(m_rxBlock, m_nParsePos));
}

double DriveChannel::NextReal() {
    return pelmar::NextReal(m_rxBlock, m_nParsePos);
}

int DriveChannel::NextInt() {
    return pelmar::NextInt(m_rxBlock, m_nParsePos);
}

}  // namespace pelmar
