// The channel's diagnostics as Qt logging categories, off unless QT_LOGGING_RULES turns them
// on: "pelmar.drives" (the letters, and why each drive was passed over or taken) and
// "pelmar.link" (which transfer failed, on which file, and why).
#pragma once

#include <QLoggingCategory>

#include "link/link_log.h"

namespace pelmar {

const QLoggingCategory& DrivesCategory();
const QLoggingCategory& LinkCategory();

// Each line goes to its topic's category at the info level, so on stderr as
// "pelmar.drives: D: passed over: ...".
class QtLinkLog final : public LinkLog {
public:
    bool Enabled(LogTopic topic) const override;
    void Say(LogTopic topic, const std::string& line) override;
};

}  // namespace pelmar
