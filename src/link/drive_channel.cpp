// The channel's scan, command and poll. Each transfer opens its file, moves one block and
// closes it again, so the meter sees every block and every read comes from the meter.
#include "link/drive_channel.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "device/commands.h"
#include "link/command_block.h"
#include "link/drive_path.h"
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
    m_bDriveTaken = false;
    m_pIoBlock = m_allocateBlock();
    m_szComposed[0] = '\0';
    if (!m_pIoBlock) {
        Tell(LogTopic::Drives, [] { return std::string("no memory for the transfer block"); });
        return;
    }
    Tell(LogTopic::Drives, [] { return "looking for a meter on " + ScannedLetters(); });
    const auto passedOver = [this](const std::string& why) {
        Tell(LogTopic::Drives, [&] { return std::string(m_szRoot) + " passed over: " + why; });
    };
    for (int index = 0; index < kDriveLetterCount; ++index) {
        // A drive passed over is let go; only the one taken stays claimed.
        m_drives.ReleaseDrive();
        m_szRoot[0] = DriveLetter(index);
        m_szRoot[1] = ':';
        m_szRoot[2] = '\0';
        const DriveKind kind = m_drives.KindOfDrive(m_szRoot);
        if (kind != DriveKind::Removable) {
            if (kind != DriveKind::NoRoot)
                passedOver(std::string("not removable (") + DriveKindName(kind) + ")");
            continue;
        }
        // Claimed before the probe and kept to the end: between another panel's probe and
        // its "l1" the meter still reads PC link 0.
        if (m_drives.ClaimDrive(m_szRoot) == DriveClaim::HeldElsewhere) {
            passedOver("another panel on this PC is taking or holds the meter");
            continue;
        }
        std::snprintf(m_szDataPath, sizeof m_szDataPath, "%s%s", m_szRoot, "DATA.TXT");
        // Nothing is written to a disk before its data file has shown a meter's record: a
        // user's stick with a "DATA.TXT" of its own is left as it was.
        switch (ProbeDataFile()) {
            case ProbeResult::DoesNotOpen:
                if (m_log->Enabled(LogTopic::Drives))
                    passedOver(std::string(m_szDataPath) + " does not open" + Because());
                continue;
            case ProbeResult::Unreadable:
                if (m_log->Enabled(LogTopic::Drives))
                    passedOver(std::string(m_szDataPath) + " cannot be read" + Because());
                continue;
            case ProbeResult::NoMeterRecord:
                passedOver(std::string(m_szDataPath) + " holds no meter's status record");
                continue;
            case ProbeResult::MeterRecord:
                break;
        }

        // The drive is removable and its data file is a meter's: the first command may
        // create the command file.
        m_commandFileCreate = CreateMode::CreateIfMissing;
        PollResult polled = PollTransfers();
        m_commandFileCreate = CreateMode::ExistingOnly;
        // The title and the seeded settings come from this poll: a block cut short is no
        // meter's answer to take.
        if (polled == PollResult::Record && !HoldsMeterRecord(m_rxBlock))
            polled = PollResult::NoRecord;
        switch (polled) {
            case PollResult::CommandFailed:
                // The failure path has already ended the dialog: taking a later meter would
                // switch it on for a panel that is closing, and it would stay marked as held.
                return;
            case PollResult::ReadFailed:
                RunFailurePath(FailedTransfer::StatusRead);
                return;
            case PollResult::NoRecord:
                // A disk whose data file says nothing is no meter.
                m_bLinkDown = 1;
                if (m_log->Enabled(LogTopic::Drives))
                    passedOver(std::string(m_szDataPath) + " gave " +
                               (m_lastReadBytes == 0 ? "no bytes" : "no meter's status record"));
                continue;
            case PollResult::Record:
                ParseStatus();
                if (m_state.m_nPcLink == 0) {
                    m_bDriveTaken = true;
                    Tell(LogTopic::Drives, [this] {
                        return std::string(m_szRoot) + " taken: a meter of kind " +
                               std::to_string(m_state.m_nKind) + ", serial number " +
                               std::to_string(m_state.m_nSerial) + ", answered";
                    });
                    return;
                }
                if (m_log->Enabled(LogTopic::Drives))
                    passedOver("its PC link is already " + std::to_string(m_state.m_nPcLink) +
                               ": another panel holds the meter");
                break;
        }
    }
    m_drives.ReleaseDrive();
    m_bLinkDown = 1;
    Tell(LogTopic::Drives, [] { return "no meter answered on " + ScannedLetters(); });
}

std::string DriveChannel::Because() const {
    const std::string reason = m_drives.LastFailure();
    return reason.empty() ? std::string() : " (" + reason + ")";
}

// The probe reads the data file as a poll does, without the poll command before it.
DriveChannel::ProbeResult DriveChannel::ProbeDataFile() {
    const DriveServices::FileHandle file = m_drives.OpenForRead(m_szDataPath);
    m_bLinkDown = 1;
    if (file == DriveServices::kNoFile) return ProbeResult::DoesNotOpen;
    long got = -1;
    if (m_drives.QuerySize(file)) got = m_drives.ReadBlock(file, m_rxBlock, kBlockSize);
    m_drives.Close(file);
    if (got < 0 || got > kBlockBytes) return ProbeResult::Unreadable;
    std::memset(m_rxBlock + got, 0, kBlockSize - static_cast<std::size_t>(got));
    if (!HoldsMeterRecord(m_rxBlock)) return ProbeResult::NoMeterRecord;
    m_bLinkDown = 0;
    return ProbeResult::MeterRecord;
}

bool DriveChannel::WriteCommandBlock(const char* command, CreateMode create) {
    m_szDataPath[kFirstLetterOfName] = 'Z';
    const DriveServices::FileHandle file = m_drives.OpenForWrite(m_szDataPath, create);
    m_szDataPath[kFirstLetterOfName] = 'D';
    m_bLinkDown = 1;
    const auto failed = [&](const std::string& how) {
        Tell(LogTopic::Link, [&] {
            std::string path = m_szDataPath;
            path[kFirstLetterOfName] = 'Z';
            return "the command \"" + std::string(command) + "\" to " + path + " failed: " + how;
        });
    };
    if (file == DriveServices::kNoFile) {
        if (m_log->Enabled(LogTopic::Link)) failed("the file does not open" + Because());
        return false;
    }
    ComposeIoBlock(command);
    const long written = m_drives.WriteBlock(file, m_pIoBlock.get(), kBlockSize);
    m_drives.Close(file);
    // A block that did not reach the meter whole is a lost command, not a good transfer.
    if (written == kBlockBytes) return true;
    if (m_log->Enabled(LogTopic::Link)) {
        failed(written < 0 ? "the write failed" + Because()
                           : std::to_string(written) + " of 512 bytes were written");
    }
    return false;
}

void DriveChannel::ComposeIoBlock(const char* command) {
    if (m_szComposed[0] != '\0' && std::strcmp(command, m_szComposed) == 0) return;
    ComposeCommandBlock(m_pIoBlock.get(), command);
    const std::size_t length = std::strlen(command);
    if (length < sizeof m_szComposed) {
        std::memcpy(m_szComposed, command, length + 1);
    } else {
        m_szComposed[0] = '\0';
    }
}

void DriveChannel::SendCommand(const char* command) {
    if (m_bLinkDown != 0 || !m_pIoBlock) return;
    if (!WriteCommandBlock(command, m_commandFileCreate)) {
        RunFailurePath(FailedTransfer::Command);
        return;
    }
    m_bLinkDown = 0;
}

bool DriveChannel::TryCommandOnce(const char* command) {
    if (!m_bDriveTaken || !m_pIoBlock) return false;
    return WriteCommandBlock(command, CreateMode::ExistingOnly);
}

DriveChannel::PollResult DriveChannel::PollTransfers() {
    SendCommand(cmd::kPoll);
    // After a failed poll command the dialog is ending: nothing more of this poll is tried,
    // so the operator sees one message for it.
    if (m_bLinkDown != 0) return PollResult::CommandFailed;
    const DriveServices::FileHandle file = m_drives.OpenForRead(m_szDataPath);
    m_bLinkDown = 1;
    m_lastReadBytes = 0;
    if (file == DriveServices::kNoFile) {
        if (m_log->Enabled(LogTopic::Link)) TellReadFailure("the file does not open" + Because());
        return PollResult::ReadFailed;
    }
    long got = -1;
    const bool sized = m_drives.QuerySize(file);
    if (sized) got = m_drives.ReadBlock(file, m_rxBlock, kBlockSize);
    m_drives.Close(file);
    if (got < 0 || got > kBlockBytes) {
        if (m_log->Enabled(LogTopic::Link)) {
            TellReadFailure(!sized    ? "its size cannot be queried" + Because()
                            : got < 0 ? "the read failed" + Because()
                                      : "the read gave " + std::to_string(got) + " bytes");
        }
        return PollResult::ReadFailed;
    }
    m_lastReadBytes = got;
    // A short read must not leave an older status block behind its end.
    std::memset(m_rxBlock + got, 0, kBlockSize - static_cast<std::size_t>(got));
    // An empty file, or a block without a single key, is not a reading: taking it would show
    // the last one as live (or an empty disk as a meter).
    if (got == 0 || !HoldsStatusKey(m_rxBlock)) return PollResult::NoRecord;
    m_bLinkDown = 0;
    return PollResult::Record;
}

void DriveChannel::ReadStatus() {
    if (m_bLinkDown != 0) return;
    switch (PollTransfers()) {
        case PollResult::CommandFailed:
            return;  // reported by SendCommand
        case PollResult::ReadFailed:
            RunFailurePath(FailedTransfer::StatusRead);
            return;
        case PollResult::NoRecord:
            if (m_log->Enabled(LogTopic::Link))
                TellReadFailure(m_lastReadBytes == 0 ? "it gave no bytes"
                                                     : "it gave no status record");
            RunFailurePath(FailedTransfer::StatusRead);
            return;
        case PollResult::Record:
            ParseStatus();
            return;
    }
}

void DriveChannel::ReleaseIoBlock() {
    m_pIoBlock.reset();
    m_szComposed[0] = '\0';
    m_bLinkDown = 1;
    // The closing commands are written (or can no longer be): another panel may take it.
    m_drives.ReleaseDrive();
}

void DriveChannel::TellReadFailure(const std::string& how) {
    Tell(LogTopic::Link, [&] {
        return "reading the status from " + std::string(m_szDataPath) + " failed: " + how;
    });
}

void DriveChannel::RunFailurePath(FailedTransfer transfer) {
    m_failure.OnLinkFailure(transfer);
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
