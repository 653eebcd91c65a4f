// What the operator does at the window reaches the dialog, and what the program does to the
// window does not: Tab order, picks, clicks, edit focus, Enter, Escape, the close box,
// message boxes, timer ticks and the modal run.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

#include "res/control_ids.h"
#include "res/dialog_template.h"
#include "window_rig.h"

// Drives a panel window by synthesized input or by direct calls, then checks what came of it:
// commands written to the fake drive, the dialog's fields and the focus. Tests that call
// ConnectAndShow act on the window directly. Tests of the modal run queue their action before
// DoModal, because that call blocks until the run ends. Message boxes block in the same way, so
// whatever answers or stops one must exist before the click or run that opens it. The metatype
// declared here lets a test table carry a list of control ids in a column.
Q_DECLARE_METATYPE(std::vector<int>)

namespace pelmar {
namespace {

using Commands = std::vector<std::string>;

// Visibility is tested as well as type, because a box object can exist before it is shown or after
// it is closed. Returns the first match, or null when no box is on screen.
QMessageBox* OpenBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box != nullptr && box->isVisible()) return box;
    }
    return nullptr;
}

// Stops the panel as a stop signal does, once a message box is open, and keeps its text.
class StopWhenABoxOpens {
public:
    // Polls every 5 ms, since the code that opened the box is blocked inside it and only timers
    // and events still run. The window is held by reference and must outlive this object.
    explicit StopWhenABoxOpens(QtPanelWindow& window) {
        m_watch.setInterval(5);
        QObject::connect(&m_watch, &QTimer::timeout, [this, &window] {
            QMessageBox* box = OpenBox();
            if (box == nullptr) return;
            // The text is copied before the exit is requested, because that request closes the
            // box. Stopping the timer first means the exit is requested once.
            text = box->text();
            m_watch.stop();
            window.RequestExit();
        });
        m_watch.start();
    }
    QString text;

private:
    QTimer m_watch;
};

// Answers a box still open after 3 s, so that a panel which keeps one does not hang the run;
// `acted` tells the test it had to.
class BoxGuard {
public:
    BoxGuard() {
        // The context object ties the callback to this guard: when a test ends sooner, destroying
        // m_context cancels the shot, so `this` is not used after its lifetime. The check happens
        // once, at 3 s; with no box open then, `acted` stays false.
        QTimer::singleShot(3000, &m_context, [this] {
            if (QMessageBox* box = OpenBox()) {
                acted = true;
                box->done(QMessageBox::No);
            }
        });
    }
    bool acted = false;

private:
    QObject m_context;
};

// Sends the key where a real keyboard would, to the widget with the focus, so a test must have put
// the focus somewhere first. A key that widget ignores travels on to its parents.
void Press(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

void Type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// Matches a whole command, not a prefix, anywhere in what has been sent so far. The list is
// fetched once so that both iterators belong to the same vector.
bool Sent(const WindowRig& rig, const std::string& command) {
    const Commands c = rig.Commands();
    return std::find(c.begin(), c.end(), command) != c.end();
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* w) { w->installEventFilter(this); }
    // Returning false lets the event go on to the widget, so counting does not change how the
    // window behaves.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) ++shown;
        return false;
    }
    int shown = 0;
};

// The template's tab stops in creation order, the hidden OK left out: the order Tab must
// follow, read from the template rather than written out again.
std::vector<int> TemplateTabStops() {
    std::vector<int> ids;
    const DialogTemplate& t = PanelTemplate();
    for (std::size_t i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        // This looks only at the template's own styles. Controls that the dialog hides or disables
        // at run time for a mode or kind are still listed here, and the test rows take them out
        // with Without.
        if ((c.styles & kTabStop) != 0 && (c.styles & kHidden) == 0) ids.push_back(c.id);
    }
    return ids;
}

// Works on its own copy and keeps the order of what remains, which the Tab test depends on: {1, 2,
// 3} without {2} gives {1, 3}. An id that is not in the list is ignored.
std::vector<int> Without(std::vector<int> ids, const std::vector<int>& gone) {
    ids.erase(std::remove_if(
                  ids.begin(), ids.end(),
                  [&](int id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); }),
              ids.end());
    return ids;
}

}  // namespace

// The class has no fields: each test builds its own window and dialog, so nothing carries over
// from one test or table row to the next. A slot whose name ends in _data fills the table for the
// test of the same name, which then runs once per row.
class WindowEventsTest : public QObject {
    Q_OBJECT

private slots:
    void tabVisitsTabStopsInTemplateOrder_data();
    void tabVisitsTabStopsInTemplateOrder();
    void programmaticChangesRaiseNoNotification();
    void operatorPickInListReachesDialog();
    void operatorClickOnCheckBoxReachesDialog();
    void editFocusReachesDialog_data();
    void editFocusReachesDialog();
    void hidingTheFocusedControlFocusesNoField_data();
    void hidingTheFocusedControlFocusesNoField();
    void enterCommitsFieldAndPressesNoButton();
    void enterOnFocusedButtonDoesNotPressIt();
    void enterInOpenListPicksTheEntry();
    void hourFieldTakesNoMoreThanFitsWhileMinuteScrolls();
    void wheelMovesOnlyTheFocusedList_data();
    void wheelMovesOnlyTheFocusedList();
    void exitRoutesEndTheModalRun_data();
    void exitRoutesEndTheModalRun();
    void notFoundMessageEndsRunBeforeWindowShows();
    void aStopClosesTheNotFoundBoxAndEndsTheRun();
    void aStopClosesAnOpenQuestionAsNoThenRunsTheExitAction_data();
    void aStopClosesAnOpenQuestionAsNoThenRunsTheExitAction();
    void aBoxThatOpensAfterAStopIsClosedAtOnce();
    void questionBoxAnswersDecide_data();
    void questionBoxAnswersDecide();
    void timerTicksReachDialogUntilKilled();
    void ticksGoOnWhileAQuestionIsOpen();
};

void WindowEventsTest::tabVisitsTabStopsInTemplateOrder_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<std::vector<int>>("expected");
    QTest::newRow("gamma: reset hidden") << "1"
                                         << "4" << Without(TemplateTabStops(), {IDC_RESET_DOSE});
    QTest::newRow("dose: subtract hidden") << "2"
                                           << "4" << Without(TemplateTabStops(), {IDC_SUBTRACT_BG});
    // Five ids go although the row speaks of four: reset dose is hidden by mode 1, as in the first
    // row, and the other four are the ones kind 6 disables. Tab skips hidden and disabled controls
    // alike.
    QTest::newRow("kind 6 disables four")
        << "1"
        << "6"
        << Without(TemplateTabStops(), {IDC_RESET_DOSE, IDC_LOG_INTERVAL, IDC_WRITE_LOG,
                                        IDC_BACKLIGHT, IDC_SUBTRACT_BG});
}

void WindowEventsTest::tabVisitsTabStopsInTemplateOrder() {
    QFETCH(QString, mode);
    QFETCH(QString, kind);
    QFETCH(std::vector<int>, expected);
    WindowRig rig(StatusRecord::Full().Set('S', mode.toStdString()).Set('y', kind.toStdString()));
    rig.ConnectAndShow();
    rig.window.Control(expected.front())->setFocus(Qt::TabFocusReason);
    std::vector<int> visited = {rig.FocusedId()};
    // One press per expected stop makes the list one longer than the cycle. With stops A, B, C the
    // focus goes A, B, C, A, so the comparison catches a skipped, extra or misplaced stop and also
    // a Tab that fails to wrap round.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Press(Qt::Key_Tab);
        visited.push_back(rig.FocusedId());
    }
    std::vector<int> cycle = expected;
    cycle.push_back(expected.front());  // and round again
    QCOMPARE(visited, cycle);
}

void WindowEventsTest::programmaticChangesRaiseNoNotification() {
    WindowRig rig;
    rig.ConnectAndShow();
    // Connecting has already sent commands, so the check is against this snapshot and not against
    // an empty list.
    const Commands before = rig.Commands();
    rig.window.SelectItem(IDC_MODE, 2);
    rig.window.SelectItem(IDC_VOICE, 3);
    rig.window.SetCheck(IDC_CLICKS, false);
    rig.window.SetCheck(IDC_SUBTRACT_BG, false);
    rig.window.SetText(IDC_THRESHOLD, "7");
    rig.window.SetFocus(IDC_WRITE_LOG);
    QCOMPARE(rig.Commands(), before);
    // The list now stands at item 2, yet the mode the dialog wants is still the one it had after
    // connecting.
    QCOMPARE(rig.dialog->m_nModeWanted, 1);
}

void WindowEventsTest::operatorPickInListReachesDialog() {
    WindowRig rig;
    rig.ConnectAndShow();
    rig.window.SetFocus(IDC_MODE);
    // A key press is the operator's route, unlike SelectItem in the test above: one Down moves
    // from item 0 to item 1, and the dialog answers with "S2".
    Press(Qt::Key_Down);  // on the closed list: "Гамма" to "Доза"
    QCOMPARE(rig.dialog->m_nModeWanted, MODE_DOSE);
    QVERIFY(Sent(rig, "S2"));
}

void WindowEventsTest::operatorClickOnCheckBoxReachesDialog() {
    WindowRig rig;  // sound 131: clicks on
    rig.ConnectAndShow();
    auto* clicks = qobject_cast<QCheckBox*>(rig.Widget(IDC_CLICKS));
    QVERIFY(clicks->isChecked());
    // The click lands near the left edge, on the box itself, because a check box ignores clicks
    // beyond its mark and label.
    QTest::mouseClick(clicks, Qt::LeftButton, {}, QPoint(8, clicks->height() / 2));
    // Turning clicks off takes 128 from the sound value and leaves the rest alone: 131 - 128 = 3,
    // sent as "O3".
    QCOMPARE(rig.dialog->m_nSoundWanted, 3);
    QVERIFY(Sent(rig, "O3"));
}

void WindowEventsTest::editFocusReachesDialog_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("clock");
    QTest::newRow("threshold") << IDC_THRESHOLD << false;
    QTest::newRow("hour") << IDC_HOUR << true;
    QTest::newRow("year") << IDC_YEAR << true;
}

void WindowEventsTest::editFocusReachesDialog() {
    QFETCH(int, id);
    QFETCH(bool, clock);
    WindowRig rig;
    rig.ConnectAndShow();
    // A reference, not a copy, so each later comparison reads the dialog's field as it is at that
    // moment.
    int& flag = clock ? rig.dialog->m_bEditingClock : rig.dialog->m_bEditingThreshold;
    QCOMPARE(flag, 0);
    QTest::mouseClick(rig.Widget(id), Qt::LeftButton);
    QCOMPARE(rig.FocusedId(), id);
    QCOMPARE(flag, 1);
    QTest::mouseClick(rig.Widget(IDC_SET_CLOCK), Qt::LeftButton, {}, QPoint(2, 2));
    // Leaving commits: the field's value goes out and the flag drops.
    QCOMPARE(flag, 0);
}

void WindowEventsTest::hidingTheFocusedControlFocusesNoField_data() {
    QTest::addColumn<QString>("fromMode");
    QTest::addColumn<QString>("toMode");
    QTest::addColumn<int>("focused");
    QTest::addColumn<QString>("threshold");
    // The reset button lies just before the threshold field in the Tab order.
    QTest::newRow("reset dose, meter leaves dose mode") << "2"
                                                        << "1" << IDC_RESET_DOSE << "0.30";
    // The field must show the new mode's threshold after the refresh. The record holds C as 0.3
    // and D as 1000, so entering dose mode shows "1000", and leaving it, in the row above, shows
    // "0.30".
    QTest::newRow("subtract background, meter enters dose mode")
        << "1"
        << "2" << IDC_SUBTRACT_BG << "1000";
}

// The meter changes its mode at its own keys while a corner control has the focus: the
// refresh hides that control, and no field may be entered on the operator's behalf (leaving
// it would commit the other mode's threshold to the current one).
void WindowEventsTest::hidingTheFocusedControlFocusesNoField() {
    QFETCH(QString, fromMode);
    QFETCH(QString, toMode);
    QFETCH(int, focused);
    QFETCH(QString, threshold);
    const StatusRecord meter = StatusRecord::Full().Set('C', "0.3").Set('D', "1000");
    WindowRig rig(StatusRecord(meter).Set('S', fromMode.toStdString()));
    rig.ConnectAndShow();
    rig.window.SetFocus(focused);
    QCOMPARE(rig.FocusedId(), focused);
    // Only the mode differs between the two records. The new one takes effect when the dialog next
    // reads the status, which the direct RefreshPanel call does without waiting for a timer.
    rig.drives.SetStatus('E', StatusRecord(meter).Set('S', toMode.toStdString()).Text());
    rig.dialog->RefreshPanel();
    QVERIFY(rig.Widget(focused)->isHidden());
    QCOMPARE(rig.dialog->m_bEditingThreshold, 0);
    QCOMPARE(rig.dialog->m_bEditingClock, 0);
    QVERIFY(rig.FocusedId() != IDC_THRESHOLD);
    QCOMPARE(QString::fromStdString(rig.window.GetText(IDC_THRESHOLD)), threshold);
    // The operator then goes elsewhere: nothing but the polls reaches the meter.
    rig.window.SetFocus(IDC_WRITE_LOG);
    // "l1" is what connecting alone sends. Had the refresh put the focus in the threshold field,
    // leaving it here would have added a threshold command to the list.
    QCOMPARE(rig.Commands(), Commands{"l1"});
}

void WindowEventsTest::enterCommitsFieldAndPressesNoButton() {
    WindowRig rig;
    rig.ConnectAndShow();
    QTest::mouseClick(rig.Widget(IDC_THRESHOLD), Qt::LeftButton);
    QCOMPARE(rig.dialog->m_bEditingThreshold, 1);
    auto* edit = qobject_cast<QLineEdit*>(rig.Widget(IDC_THRESHOLD));
    // With the old text selected, the typed 5 replaces it instead of being added to it.
    edit->selectAll();
    Type("5");
    Press(Qt::Key_Return);
    // Enter commits by moving the focus out of the field: the editing flag drops and 5 goes out
    // with six decimals. The focus comes to rest on a button, so the test also checks that the
    // same key did not press it.
    QCOMPARE(rig.FocusedId(), IDC_WRITE_LOG);
    QCOMPARE(rig.dialog->m_bEditingThreshold, 0);
    QVERIFY(Sent(rig, "C5.000000"));
    QVERIFY(!Sent(rig, "V"));
}

void WindowEventsTest::enterOnFocusedButtonDoesNotPressIt() {
    WindowRig rig;
    rig.ConnectAndShow();
    // Armed with Yes, so a press that should not happen would show: the question would be
    // answered, recorded in Seen and followed by a command. The two keys tried are the keypad's
    // Enter and the main Return, the second with the focus already on the write log button.
    BoxAnswerer answerer(QMessageBox::Yes);
    rig.window.SetFocus(IDC_CLEAR_LOG);
    Press(Qt::Key_Enter);
    QCOMPARE(rig.FocusedId(), IDC_WRITE_LOG);
    Press(Qt::Key_Return);
    QCOMPARE(rig.FocusedId(), IDC_WRITE_LOG);
    QCOMPARE(rig.Commands(), Commands{"l1"});
    QVERIFY(answerer.Seen().empty());
}

void WindowEventsTest::enterInOpenListPicksTheEntry() {
    WindowRig rig;
    rig.ConnectAndShow();
    auto* list = qobject_cast<QComboBox*>(rig.Widget(IDC_LOG_INTERVAL));
    rig.window.SetFocus(IDC_LOG_INTERVAL);
    list->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    // The open list's keys go to its view, as the keyboard grab sends them.
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    // Return belongs to the open list here, so the focus stays put, unlike Enter on a field or
    // button, which moves it to the write log button.
    QCOMPARE(rig.FocusedId(), IDC_LOG_INTERVAL);
    QVERIFY(Sent(rig, "R3"));
}

void WindowEventsTest::hourFieldTakesNoMoreThanFitsWhileMinuteScrolls() {
    WindowRig rig;
    rig.ConnectAndShow();
    QTest::mouseClick(rig.Widget(IDC_HOUR), Qt::LeftButton);
    qobject_cast<QLineEdit*>(rig.Widget(IDC_HOUR))->clear();
    Type("1234");
    // The hour field stops at the two digits that fit, so "1234" leaves "12", while the minute
    // field below takes all eight.
    QCOMPARE(rig.window.GetText(IDC_HOUR), std::string("12"));
    QTest::mouseClick(rig.Widget(IDC_MINUTE), Qt::LeftButton);
    qobject_cast<QLineEdit*>(rig.Widget(IDC_MINUTE))->clear();
    Type("12345678");
    QCOMPARE(rig.window.GetText(IDC_MINUTE), std::string("12345678"));
    // A wider text from the meter can still be shortened, and not lengthened.
    rig.window.SetText(IDC_HOUR, "4294967295");
    QTest::mouseClick(rig.Widget(IDC_HOUR), Qt::LeftButton);
    // The click may leave the cursor anywhere in the text. Moving it to the end makes Backspace
    // take the last digit, 4294967295 to 429496729, which is still too wide, so the 1 typed next
    // is refused.
    qobject_cast<QLineEdit*>(rig.Widget(IDC_HOUR))->end(false);
    Press(Qt::Key_Backspace);
    QCOMPARE(rig.window.GetText(IDC_HOUR), std::string("429496729"));
    Type("1");
    QCOMPARE(rig.window.GetText(IDC_HOUR), std::string("429496729"));
}

void WindowEventsTest::wheelMovesOnlyTheFocusedList_data() {
    QTest::addColumn<bool>("focused");
    QTest::newRow("focused list") << true;
    QTest::newRow("list under the pointer only") << false;
}

void WindowEventsTest::wheelMovesOnlyTheFocusedList() {
    QFETCH(bool, focused);
    WindowRig rig;
    rig.ConnectAndShow();
    QWidget* list = rig.Widget(IDC_MODE);
    rig.window.SetFocus(focused ? IDC_MODE : IDC_WRITE_LOG);
    const QPointF at(list->width() / 2.0, list->height() / 2.0);
    // An angle delta of -120 is one wheel notch towards the user, one entry down: the focused list
    // goes from item 0 to item 1 and sends "S2", the other stays at 0. The event is sent straight
    // to the list, wherever the real pointer is.
    QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    QCOMPARE(rig.window.SelectedItem(IDC_MODE), focused ? 1 : 0);
    QCOMPARE(Sent(rig, "S2"), focused);
}

void WindowEventsTest::exitRoutesEndTheModalRun_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("exit button") << "button";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close box") << "close";
}

void WindowEventsTest::exitRoutesEndTheModalRun() {
    QFETCH(QString, route);
    WindowRig rig;
    int shown = 0;
    // Queued before DoModal and run by its event loop. The captured locals are still alive then,
    // as DoModal returns only after the run has ended.
    QTimer::singleShot(0, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        shown = rig.window.isVisible();
        if (route == "button") {
            QTest::mouseClick(rig.Widget(IDCANCEL), Qt::LeftButton);
        } else if (route == "escape") {
            Press(Qt::Key_Escape);
        } else {
            rig.window.close();
        }
    });
    const int result = rig.window.DoModal(*rig.dialog);
    QCOMPARE(shown, 1);
    QCOMPARE(result, kResultOk);
    // The three routes must send the same closing sequence after the "l1" of connecting. The extra
    // parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(rig.Commands(), (Commands{"l1", "Z", "l0", "a"}));
    QVERIFY(!rig.window.isVisible());
}

void WindowEventsTest::notFoundMessageEndsRunBeforeWindowShows() {
    FakeDrives drives;
    SilentSound sound;
    // Built by hand over bare fake drives, so the search for the meter finds none.
    QtPanelWindow window;
    CPelmarDlg dialog(window, drives, sound);
    // Counts show events because a window shown briefly and hidden again would pass a visibility
    // check made after the run.
    ShowCounter shows(&window);
    BoxAnswerer answerer(QMessageBox::Ok);
    const int result = window.DoModal(dialog);
    QCOMPARE(result, kResultCancel);
    QCOMPARE(shows.shown, 0);
    QCOMPARE(answerer.Seen().size(), std::size_t{1});
    const BoxSeen& box = answerer.Seen().front();
    QCOMPARE(box.text, QStringLiteral("Прибор не найден"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.caption, QCoreApplication::applicationName());
}

// With "Прибор не найден" on screen a stop signal closes the box, and the run ends as the
// box's OK would end it.
void WindowEventsTest::aStopClosesTheNotFoundBoxAndEndsTheRun() {
    FakeDrives drives;
    SilentSound sound;
    QtPanelWindow window;
    CPelmarDlg dialog(window, drives, sound);
    BoxGuard guard;
    StopWhenABoxOpens stop(window);
    QCOMPARE(window.DoModal(dialog), kResultCancel);
    QCOMPARE(stop.text, QStringLiteral("Прибор не найден"));
    // The result alone cannot tell who closed the box, since the guard's answer would end the run
    // too. This shows that the stop did it.
    QVERIFY(!guard.acted);
    QCOMPARE(OpenBox(), nullptr);
}

void WindowEventsTest::aStopClosesAnOpenQuestionAsNoThenRunsTheExitAction_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("command");  // what a Yes would have sent
    QTest::newRow("clear the log")
        << IDC_CLEAR_LOG << QStringLiteral("Очистить журнал ?") << QStringLiteral("e");
    QTest::newRow("reset the dose")
        << IDC_RESET_DOSE << QStringLiteral("Сбросить дозу ?") << QStringLiteral("d");
}

// The question is answered No, its handler finishes, and then the exit action ends the run.
void WindowEventsTest::aStopClosesAnOpenQuestionAsNoThenRunsTheExitAction() {
    QFETCH(int, button);
    QFETCH(QString, question);
    QFETCH(QString, command);
    WindowRig rig(StatusRecord::Full().Set('S', "2"));  // dose mode: both buttons shown
    BoxGuard guard;
    StopWhenABoxOpens stop(rig.window);
    // The click does not return while the question is open. The stop therefore comes from a timer
    // running inside the box's own loop, and the click's handler finishes before the modal run
    // ends.
    QTimer::singleShot(0, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        QTest::mouseClick(rig.Widget(button), Qt::LeftButton);
    });
    QCOMPARE(rig.window.DoModal(*rig.dialog), kResultOk);
    QCOMPARE(stop.text, question);
    QVERIFY(!guard.acted);
    QCOMPARE(rig.Commands(), (Commands{"l1", "Z", "l0", "a"}));
    QVERIFY(!Sent(rig, command.toStdString()));
    QCOMPARE(OpenBox(), nullptr);
}

// Stopped with the meter gone: the exit action's failure says "Нарушена связь с прибором",
// and that box closes by itself, as nobody is there to answer it.
void WindowEventsTest::aBoxThatOpensAfterAStopIsClosedAtOnce() {
    WindowRig rig;
    BoxGuard guard;
    QTimer::singleShot(0, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        // Writing must fail before the exit is requested, so that the exit action meets the lost
        // meter. The run then ends with kResultCancel, where a normal exit gives kResultOk.
        rig.drives.Fail('E', DriveOp::OpenForWrite);
        rig.window.RequestExit();
    });
    QCOMPARE(rig.window.DoModal(*rig.dialog), kResultCancel);
    QVERIFY(!guard.acted);
    QCOMPARE(OpenBox(), nullptr);
}

void WindowEventsTest::questionBoxAnswersDecide_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("reset");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void WindowEventsTest::questionBoxAnswersDecide() {
    QFETCH(int, answer);
    QFETCH(bool, reset);
    WindowRig rig(StatusRecord::Full().Set('S', "2"));
    rig.ConnectAndShow();
    // Created before the click, because mouseClick returns only once the question has been
    // answered.
    BoxAnswerer answerer(static_cast<QMessageBox::StandardButton>(answer));
    QTest::mouseClick(rig.Widget(IDC_RESET_DOSE), Qt::LeftButton);
    QCOMPARE(answerer.Seen().size(), std::size_t{1});
    const BoxSeen& box = answerer.Seen().front();
    QCOMPARE(box.text, QStringLiteral("Сбросить дозу ?"));
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(Sent(rig, "d"), reset);
    // The panel has the keyboard again once the box is gone.
    QTRY_VERIFY(rig.window.isActiveWindow());
}

void WindowEventsTest::timerTicksReachDialogUntilKilled() {
    WindowRig rig;
    rig.ConnectAndShow();
    // Clears the panel's own refresh timer, so the ticks counted below come from the 10 ms one.
    rig.window.KillTimer(ID_REFRESH_TIMER);
    const std::size_t polls = rig.drives.CommandsWritten('E').size();
    rig.window.SetTimer(ID_REFRESH_TIMER, 10);
    // CommandsWritten includes the polls, which Commands leaves out. Waiting for two more shows
    // that the timer repeats and does not fire just once.
    QTRY_VERIFY(rig.drives.CommandsWritten('E').size() >= polls + 2);
    rig.window.KillTimer(ID_REFRESH_TIMER);
    const std::size_t stopped = rig.drives.CommandsWritten('E').size();
    // 50 ms is five periods of the killed timer, time enough for a tick that was still coming to
    // show.
    QTest::qWait(50);
    QCOMPARE(rig.drives.CommandsWritten('E').size(), stopped);
}

// The question runs its own event loop: the refresh keeps polling under it, and the answer
// still counts once it is given. The first tick comes at once; each sets the next at its place
// in the following second, so the box stays up for two and a half seconds of them.
void WindowEventsTest::ticksGoOnWhileAQuestionIsOpen() {
    WindowRig rig(StatusRecord::Full().Set('S', "2"));
    rig.ConnectAndShow();
    rig.window.SetTimer(ID_REFRESH_TIMER, 10);
    const std::size_t before = rig.drives.CommandsWritten('E').size();
    BoxAnswerer answerer(QMessageBox::Yes, 2600);
    QTest::mouseClick(rig.Widget(IDC_RESET_DOSE), Qt::LeftButton);
    QCOMPARE(answerer.Seen().size(), std::size_t{1});

    const std::vector<std::string> all = rig.drives.CommandsWritten('E');
    const auto reset = std::find(all.begin() + static_cast<std::ptrdiff_t>(before), all.end(), "d");
    QVERIFY(reset != all.end());
    const auto polls = std::count(all.begin() + static_cast<std::ptrdiff_t>(before), reset, "2");
    QVERIFY2(polls >= 2, qPrintable(QString("%1 polls while the question was open").arg(polls)));
    QTRY_VERIFY(rig.window.isActiveWindow());
}

}  // namespace pelmar

// Creates the QApplication that widgets need, then runs the test slots.
QTEST_MAIN(pelmar::WindowEventsTest)
#include "window_events_test.moc"
