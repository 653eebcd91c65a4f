// A station: the panel without a window, and the publisher any run of the panel may carry.
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/cpelmar_app.h"

namespace pelmar {

// The publisher of one run and its MQTT client. Made before the panel runs, fed by its
// ticks, finished after it has ended.
class Publishing {
public:
    // Checks the options and reads the password (PELMAR_MQTT_PASSWORD, or --password-file,
    // which wins); nullptr and `problem` set when they are refused. Nothing connects yet.
    static std::unique_ptr<Publishing> Make(const PanelOptions& options, CPelmarApp& app,
                                            std::string& problem);
    ~Publishing();

    // The queue flushed for at most 2 s, then "offline", then the connection closed.
    void Finish();

    struct Parts;

private:
    explicit Publishing(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> m_parts;
};

// The panel's run without a window: no display needed, the messages one line each on
// stderr, SIGTERM, SIGINT and SIGHUP the exit action. Returns the program's exit status.
int RunHeadless(const PanelOptions& options);

}  // namespace pelmar
