// The meter's disk as a FUSE filesystem: DATA.TXT renders the status record when it is
// opened or read from its start, ZATA.TXT hands every block written to the meter model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "command_block.h"
#include "command_log.h"
#include "fault_plan.h"
#include "meter_model.h"

struct fuse_session;

namespace metersim {

class MeterDisk {
public:
    MeterDisk(MeterModel& model, const MonotonicClock& clock, CommandLog& log,
              const FaultConfig& faults = {});

    // Mounts at mountPoint, serves requests one at a time until a signal or an unmount, and
    // unmounts. Returns the process exit status: 0 clean, 1 when FUSE cannot be used.
    int Run(const std::string& mountPoint);

    // Request handlers, called from the C callbacks of the session.
    using Block = std::array<unsigned char, kBlockSize>;
    std::uint64_t OpenStatus();
    const Block& Status(std::uint64_t handle, bool fresh);
    void CloseStatus(std::uint64_t handle);
    // A read of the record from its start: whether a fault is due (said on stderr).
    ReadAnswer PlanRead();
    // A block written; 0 when the meter took it, otherwise the errno of a fault played.
    int Receive(const unsigned char* data, std::size_t size, std::int64_t offset);
    // Waits out a stall; a stop signal cuts it short.
    void Stall(double seconds);
    // Ends the session once the request being handled has been answered.
    void GoAway();
    void GoAwayOnRelease(std::uint64_t handle);
    bool GoingAwayWith(std::uint64_t handle) const {
        return handle != 0 && handle == m_goAwayHandle;
    }
    const Block& LastCommand() const { return m_lastCommand; }

private:
    MeterModel& m_model;
    const MonotonicClock& m_clock;
    CommandLog& m_log;
    FaultPlan m_faults;
    fuse_session* m_session = nullptr;  // while the loop runs
    std::uint64_t m_goAwayHandle = 0;   // the disk goes when this status handle is released
    // One status snapshot per open handle, so a reader that takes the block in pieces gets
    // one consistent record.
    std::unordered_map<std::uint64_t, Block> m_snapshots;
    std::uint64_t m_nextHandle = 1;
    Block m_lastCommand{};
};

}  // namespace metersim
