// SIGTERM, SIGINT and SIGHUP for a station: the first one asks for the exit action, through a
// pipe the run loop waits on; repeats within the grace are the same request; one after the
// grace ends the program at once, as if there were no handler.
#pragma once

#include <chrono>

namespace pelmar {

class StopSignalPipe {
public:
    explicit StopSignalPipe(std::chrono::milliseconds grace);
    // Gives the signals their default back, unless a stop came: then repeats within the grace
    // stay the same request until the program has ended.
    ~StopSignalPipe();
    StopSignalPipe(const StopSignalPipe&) = delete;
    StopSignalPipe& operator=(const StopSignalPipe&) = delete;

    // The descriptor that becomes readable once a stop was asked for; -1 without handlers.
    int Fd() const;
    // Whether a stop signal has come; empties the pipe.
    bool Take();
};

}  // namespace pelmar
