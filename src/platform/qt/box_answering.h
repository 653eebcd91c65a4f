// Message boxes answered by the program itself, for runs that nobody watches: the end-to-end
// tests on the offscreen platform, where a box would otherwise wait for ever.
#pragma once

#include <QMessageBox>
#include <QObject>

#include <memory>

namespace pelmar {

// While it lives, writes the text of each message box that opens to stderr as one line,
// "pelmar: message box: TEXT", and closes the box at once: OK for a message, `question` for
// a Yes/No question.
class BoxAnswering : public QObject {
public:
    explicit BoxAnswering(QMessageBox::StandardButton question, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMessageBox::StandardButton m_question;
};

// PELMAR_ANSWER_BOXES set to "yes" or "no" answers questions so, any other non-empty value as
// "no" (nothing is reset or cleared). Unset or empty: null, every box waits for the operator.
std::unique_ptr<BoxAnswering> BoxAnsweringFromEnvironment();

}  // namespace pelmar
