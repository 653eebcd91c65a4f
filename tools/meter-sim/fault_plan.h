// Faults the stand-in plays on cue, for tests and operator training: a read or a write that
// fails with EIO, an empty or short block, a stall, and a disk that goes away. Each is counted
// on the transfers the meter sees, so a run repeats exactly.
#pragma once

#include <cstddef>
#include <string>

#include "command_block.h"

namespace metersim {

// What the options ask for. A count N is 1-based; 0 plays nothing.
struct FaultConfig {
    unsigned failReadAt = 0;   // the Nth read of DATA.TXT answers EIO
    unsigned failWriteAt = 0;  // the Nth command block written answers EIO, unseen
    unsigned emptyReadAt = 0;  // the Nth read of DATA.TXT returns no bytes
    unsigned shortReadAt = 0;  // the Nth read of DATA.TXT returns only shortReadBytes
    std::size_t shortReadBytes = 0;
    unsigned stallReadAt = 0;  // the Nth read of DATA.TXT answers stallSeconds late
    double stallSeconds = 0;
    unsigned vanishAfterPolls = 0;  // the disk unmounts once the Nth poll has been answered
};

// How the disk answers one read of DATA.TXT from its start.
struct ReadAnswer {
    int error = 0;                   // an errno for the reader, 0 for data
    std::size_t bytes = kBlockSize;  // at most this many bytes of the record
    double stallSeconds = 0;         // wait this long before answering
    bool goAway = false;             // unmount once this answer is out
    std::string played;              // the fault played, for stderr; empty when none
};

// How the disk answers one block written to the command file.
struct WriteAnswer {
    int error = 0;  // an errno for the writer; the meter never sees the block
    std::string played;
};

class FaultPlan {
public:
    explicit FaultPlan(const FaultConfig& config) : m_config(config) {}

    // A block written at the start of the command file.
    WriteAnswer OnWrite();
    // The meter acted on the poll command "2".
    void OnPoll() { ++m_polls; }
    // A read of DATA.TXT from its start (reads further in belong to the same look).
    ReadAnswer OnRead();

private:
    FaultConfig m_config;
    unsigned m_writes = 0;
    unsigned m_reads = 0;
    unsigned m_polls = 0;
    bool m_gone = false;
};

}  // namespace metersim
