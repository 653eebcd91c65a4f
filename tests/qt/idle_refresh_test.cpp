// A refresh that finds the meter as it was asks the display for nothing: no control of the
// panel is painted again, the bar above all (its strip is the widest picture on the panel).
#include <QEvent>
#include <QTest>

#include <map>

#include "res/control_ids.h"
#include "window_rig.h"

namespace pelmar {
namespace {

// Counts the paint events of every control of the panel and the update requests of the
// window, which is where a control's update() ends up being asked for.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(WindowRig& rig) {
        for (int id : WindowRig::AllIds()) {
            if (QWidget* w = rig.Widget(id)) {
                w->installEventFilter(this);
                m_ids[w] = id;
            }
        }
        rig.window.installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest) ++updateRequests;
        if (e->type() != QEvent::Paint) return false;
        const auto it = m_ids.find(static_cast<QWidget*>(o));
        if (it != m_ids.end()) ++painted[it->second];
        return false;
    }
    // "1001 painted 1 times, ..." for a failure message.
    QByteArray Painted() const {
        QByteArray text;
        for (const auto& [id, times] : painted) {
            text += QByteArray::number(id) + " painted " + QByteArray::number(times) + " times; ";
        }
        return text;
    }

    std::map<int, int> painted;
    int updateRequests = 0;

private:
    std::map<QObject*, int> m_ids;
};

// Lets every paint that is due happen.
void Settle() {
    QApplication::processEvents();
    QTest::qWait(30);
    QApplication::processEvents();
}

// Connected, shown and painted once, with the timer stopped so only the test refreshes.
void ShowIdle(WindowRig& rig) {
    rig.ConnectAndShow();
    rig.window.KillTimer(ID_REFRESH_TIMER);
    Settle();
}

}  // namespace

class IdleRefreshTest : public QObject {
    Q_OBJECT

private slots:
    void unchangedRefreshPaintsNothing();
    void movedReadingPaintsTheBar();
};

void IdleRefreshTest::unchangedRefreshPaintsNothing() {
    WindowRig rig;
    ShowIdle(rig);
    PaintCounter counter(rig);
    for (int i = 0; i < 3; ++i) {
        rig.dialog->RefreshPanel();
        Settle();
    }
    QVERIFY2(counter.painted.empty(), counter.Painted().constData());
    QCOMPARE(counter.updateRequests, 0);
}

// The counter sees paints where they are due: a reading that moves the bar repaints it.
void IdleRefreshTest::movedReadingPaintsTheBar() {
    WindowRig rig(StatusRecord::Full().Set('d', "0.05"));
    ShowIdle(rig);
    PaintCounter counter(rig);
    rig.drives.SetStatus('E', StatusRecord::Full().Set('d', "0.2").Text());
    rig.dialog->RefreshPanel();
    Settle();
    QVERIFY2(counter.painted[IDC_PROGRESS] > 0, counter.Painted().constData());
    QVERIFY(counter.updateRequests > 0);
}

}  // namespace pelmar

QTEST_MAIN(pelmar::IdleRefreshTest)
#include "idle_refresh_test.moc"
