// A station: the panel without a window, and the publisher any run of the panel may carry.
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/cpelmar_app.h"
#include "app/run_with_options.h"

namespace pelmar {

// The publisher of one run and its MQTT client. Made before the panel runs, fed by its
// ticks, finished after it has ended.
class Publishing final : public OptionalSink {
public:
    // Checks the options and reads the password (PELMAR_MQTT_PASSWORD, or --password-file,
    // which wins); nullptr and `problem` set when they are refused. Nothing connects yet.
    // A PublisherFactory.
    static std::unique_ptr<OptionalSink> Make(const PanelOptions& options, std::string& problem);
    ~Publishing() override;

    history::SampleSink& Sink() override;
    // The queue flushed for at most 2 s, then "offline", then the connection closed.
    void Finish() override;

    struct Parts;

private:
    explicit Publishing(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> m_parts;
};

// The panel's run without a window: no display needed, the messages one line each on
// stderr, SIGTERM, SIGINT and SIGHUP the exit action. Returns the program's exit status.
int RunHeadless(const PanelOptions& options);

}  // namespace pelmar
