// An info message with the topic as its category; Qt's handler names the category first.
#include "platform/qt/qt_log_sink.h"

#include <QDebug>
#include <QString>

#include <cstdlib>

namespace pelmar {

void QtLogSink::Write(LogTopic topic, const std::string& line) {
    QMessageLogger(nullptr, 0, nullptr, TopicName(topic)).info().noquote()
        << QString::fromStdString(line);
}

std::string QtLoggingRules() {
    const char* rules = std::getenv("QT_LOGGING_RULES");
    return rules != nullptr ? rules : "";
}

}  // namespace pelmar
