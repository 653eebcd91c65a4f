// The focus can be seen: every control the operator can reach draws itself otherwise with the
// keyboard focus than without it, from the start of the modal run on, not only after a Tab.
#include <QImage>
#include <QTest>

#include "res/control_ids.h"
#include "res/dialog_template.h"
#include "window_rig.h"

namespace pelmar {
namespace {

QImage Drawn(QWidget* w) {
    return w->grab().toImage();
}

// The control as it is drawn with the focus on another control, then with the focus on it.
struct Looks {
    QImage without;
    QImage with;
};

Looks LooksOf(WindowRig& rig, int id, Qt::FocusReason reason) {
    QWidget* elsewhere = rig.Widget(id == IDCANCEL ? IDC_SET_CLOCK : IDCANCEL);
    elsewhere->setFocus(reason);
    Looks looks;
    looks.without = Drawn(rig.Widget(id));
    rig.Widget(id)->setFocus(reason);
    looks.with = Drawn(rig.Widget(id));
    return looks;
}

}  // namespace

class FocusMarkTest : public QObject {
    Q_OBJECT

private slots:
    // A steady caret, so an edit's picture does not depend on the moment of the grab.
    void initTestCase() { QApplication::setCursorFlashTime(0); }
    void everyReachableControlShowsTheFocus_data();
    void everyReachableControlShowsTheFocus();
    void theFirstFocusOfTheModalRunIsSeen();
};

void FocusMarkTest::everyReachableControlShowsTheFocus_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("reason");
    const DialogTemplate& t = PanelTemplate();
    const struct {
        Qt::FocusReason reason;
        const char* name;
    } reasons[] = {{Qt::MouseFocusReason, "click"}, {Qt::OtherFocusReason, "program"}};
    for (const auto& r : reasons) {
        for (std::size_t i = 0; i < t.controlCount; ++i) {
            const ControlTemplate& c = t.controls[i];
            if ((c.styles & kTabStop) == 0 || (c.styles & kHidden) != 0) continue;
            // The reset button is shown in dose mode only.
            const QString mode = c.id == IDC_RESET_DOSE ? "2" : "1";
            QTest::addRow("%s %d %s", r.name, c.id, c.text) << c.id << mode << int(r.reason);
        }
    }
}

void FocusMarkTest::everyReachableControlShowsTheFocus() {
    QFETCH(int, id);
    QFETCH(QString, mode);
    QFETCH(int, reason);
    WindowRig rig(StatusRecord::Full().Set('S', mode.toStdString()));
    rig.ConnectAndShow();
    const Looks looks = LooksOf(rig, id, static_cast<Qt::FocusReason>(reason));
    QCOMPARE(rig.FocusedId(), id);
    QVERIFY(!looks.with.isNull());
    QVERIFY2(looks.with != looks.without, "the focused control looks as without the focus");
}

// The modal run puts the focus on the first tab stop, the write-to-log button; a Space there
// writes a record, so the operator must see where it is before any key is pressed.
void FocusMarkTest::theFirstFocusOfTheModalRunIsSeen() {
    WindowRig rig;
    int focused = 0;
    QImage atStart;
    Looks looks;
    QTimer::singleShot(0, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        focused = rig.FocusedId();
        atStart = Drawn(rig.Widget(IDC_WRITE_LOG));
        looks = LooksOf(rig, IDC_WRITE_LOG, Qt::OtherFocusReason);
        rig.window.RequestExit();
    });
    QCOMPARE(rig.window.DoModal(*rig.dialog), kResultOk);
    QCOMPARE(focused, IDC_WRITE_LOG);
    QVERIFY2(atStart != looks.without, "the first focus is not seen");
    QCOMPARE(atStart, looks.with);
}

}  // namespace pelmar

QTEST_MAIN(pelmar::FocusMarkTest)
#include "focus_mark_test.moc"
