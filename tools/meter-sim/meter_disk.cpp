// The meter's disk: a status snapshot per open handle, each written block handed to the
// meter model and logged, and the faults played on cue.
#include "meter_disk.h"

#include <time.h>

#include <algorithm>
#include <cstring>
#include <iostream>

#include "disk_operations.h"
#include "fuse_api.h"
#include "meter_session.h"

namespace metersim {

// Hands written commands to the model and keeps its rendered status for readers, with a fault plan
// that can answer a write before the model sees it. Run passes this object to the session loop as
// userdata and lends it m_session, through which Stall and GoAway watch or end the loop. A
// snapshot lives from OpenStatus to CloseStatus. Nothing is locked, since the loop handles one
// request at a time.
MeterDisk::MeterDisk(MeterModel& model, const MonotonicClock& clock, CommandLog& log,
                     const FaultConfig& faults)
    : m_model(model), m_clock(clock), m_log(log), m_faults(faults) {}

namespace {

void SayFault(const std::string& played) {
    if (!played.empty()) std::cerr << "meter-sim: fault: " << played << std::endl;
}

}  // namespace

ReadAnswer MeterDisk::PlanRead() {
    ReadAnswer answer = m_faults.OnRead();
    SayFault(answer.played);
    return answer;
}

void MeterDisk::Stall(double seconds) {
    if (seconds <= 0) return;
    const double until = m_clock.Seconds() + seconds;
    while (m_session == nullptr || !fuse_session_exited(m_session)) {
        const double left = until - m_clock.Seconds();
        if (left <= 0) break;
        // Short naps, so that a stop signal ends the stall at once.
        const double nap = std::min(left, 0.05);
        // A signal can wake nanosleep early, so the time left is taken afresh from the clock: a
        // 0.12 second stall naps 0.05, 0.05 and about 0.02.
        timespec pause{0, static_cast<long>(nap * 1e9)};
        nanosleep(&pause, nullptr);
    }
    SayFault("stall over");
}

void MeterDisk::GoAwayOnRelease(std::uint64_t handle) {
    m_goAwayHandle = handle;
}

void MeterDisk::GoAway() {
    SayFault("the disk goes away");
    if (m_session != nullptr) fuse_session_exit(m_session);
}

std::uint64_t MeterDisk::OpenStatus() {
    const std::uint64_t handle = m_nextHandle++;
    unsigned char block[kBlockSize];
    m_model.RenderStatus(block);
    std::memcpy(m_snapshots[handle].data(), block, kBlockSize);
    return handle;
}

const MeterDisk::Block& MeterDisk::Status(std::uint64_t handle, bool fresh) {
    // A handle not in the map gets a zero-filled block here. The reference stays valid while other
    // handles open, until this one is closed.
    Block& snapshot = m_snapshots[handle];
    if (fresh) {
        unsigned char block[kBlockSize];
        m_model.RenderStatus(block);
        std::memcpy(snapshot.data(), block, kBlockSize);
    }
    return snapshot;
}

void MeterDisk::CloseStatus(std::uint64_t handle) {
    m_snapshots.erase(handle);
}

int MeterDisk::Receive(const unsigned char* data, std::size_t size, std::int64_t offset) {
    CommandOutcome outcome;
    if (offset == 0) {
        const WriteAnswer answer = m_faults.OnWrite();
        SayFault(answer.played);
        // A played error ends the write here: the model, the last command and the log stay
        // untouched.
        if (answer.error != 0) return answer.error;
        // Clearing first keeps the tail of a longer earlier command out of a shorter one.
        m_lastCommand.fill(0);
        std::memcpy(m_lastCommand.data(), data, std::min(size, kBlockSize));
        outcome = m_model.HandleBlock(data, size);
        if (outcome.verdict == Verdict::Done && outcome.text == "2") m_faults.OnPoll();
    } else {
        // The writer still gets 0 for such a block; only the log tells of it.
        outcome.verdict = Verdict::Malformed;
        outcome.text = Printable(data, size);
        outcome.note = "written at offset " + std::to_string(offset) + ", not at the start";
    }
    m_log.Record(m_clock.Seconds(), outcome);
    return 0;
}

int MeterDisk::Run(const std::string& mountPoint) {
    return RunSession(DiskOperations(), this, mountPoint, m_session);
}

}  // namespace metersim
