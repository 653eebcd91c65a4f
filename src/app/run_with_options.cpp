// The one wiring of the options: the same order for the window and the station.
#include "app/run_with_options.h"

#include <cstdio>

#include "app/exit_status.h"

namespace pelmar {

int RunWithOptions(CPelmarApp& app, const PanelOptions& options, RecordFiles& records,
                   const PublisherFactory& makePublisher) {
    app.SetRecordFiles(records);
    app.SetRecordAtConnect(options.record);
    std::unique_ptr<OptionalSink> publisher;
    if (!options.publish.empty() && makePublisher) {
        std::string problem;
        publisher = makePublisher(options, problem);
        if (!publisher) {
            std::fprintf(stderr, "pelmar: %s\n", problem.c_str());
            return kExitUsage;
        }
        app.SetPublisher(publisher->Sink());
    }
    const int status = app.InitInstance();
    if (publisher) publisher->Finish();
    return status;
}

}  // namespace pelmar
