// The command line's answer wired to the panel and its sinks, once for every main: the record
// on the platform's files (with the file the options name from the connect on), and the
// station's publisher where the platform has one and the options ask for it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/cpelmar_app.h"
#include "history/sample.h"
#include "panel/record_file.h"

namespace pelmar {

// A sink the platform makes from the options, fed while the panel runs and finished after.
class OptionalSink {
public:
    virtual ~OptionalSink() = default;
    virtual history::SampleSink& Sink() = 0;
    virtual void Finish() = 0;
};

// Makes the platform's publisher when the options name a broker: nullptr, with `problem`
// set, when they are refused.
using PublisherFactory =
    std::function<std::unique_ptr<OptionalSink>(const PanelOptions& options, std::string& problem)>;

// Runs the panel with what the options ask of it; the program's exit status. A refused
// publisher is said on stderr ("pelmar: " and the reason) and ends with kExitUsage before
// any panel runs. Without a factory the options name no broker (the command line offers
// none on that platform).
int RunWithOptions(CPelmarApp& app, const PanelOptions& options, RecordFiles& records,
                   const PublisherFactory& makePublisher = nullptr);

}  // namespace pelmar
