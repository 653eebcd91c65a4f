// Off by default: the categories start at the warning level and the lines are info.
#include "platform/qt/qt_link_log.h"

#include <QString>

namespace pelmar {

Q_LOGGING_CATEGORY(lcDrives, "pelmar.drives", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLink, "pelmar.link", QtWarningMsg)

const QLoggingCategory& DrivesCategory() {
    return lcDrives();
}

const QLoggingCategory& LinkCategory() {
    return lcLink();
}

namespace {

const QLoggingCategory& CategoryOf(LogTopic topic) {
    return topic == LogTopic::Drives ? lcDrives() : lcLink();
}

}  // namespace

bool QtLinkLog::Enabled(LogTopic topic) const {
    return CategoryOf(topic).isInfoEnabled();
}

void QtLinkLog::Say(LogTopic topic, const std::string& line) {
    const QLoggingCategory& category = CategoryOf(topic);
    if (category.isInfoEnabled()) {
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).info().noquote()
            << QString::fromStdString(line);
    }
}

}  // namespace pelmar
