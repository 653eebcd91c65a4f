// The window as built from the template: texts, fonts, size, frame, stacking, lists, the
// bar and the icon.
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "platform/qt/dialog_units.h"
#include "res/control_ids.h"
#include "res/dialog_template.h"
#include "res/icon.h"
#include "support/window_contract.h"
#include "window_rig.h"

namespace pelmar {

// Builds the real Qt window for each case and reads geometry, fonts, texts and flags back from its
// widgets, comparing them with the panel template. Slots ending in _data supply the rows, and Qt
// Test runs the slot of the same name once per row. Cases about the bare window create a
// QtPanelWindow alone; cases that need a connected meter use WindowRig, whose dialog must run
// ConnectDevice before its fonts and lists are read. The contract cases hand the window and a
// WidgetsShow reader to shared checks, which return the breaches they found.
class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void mulDivRoundsHalvesAwayFromZero_data();
    void mulDivRoundsHalvesAwayFromZero();
    void templateTextsShowBeforeTheFirstRefresh_data();
    void templateTextsShowBeforeTheFirstRefresh();
    void connectGivesTheMeasurementFonts_data();
    void connectGivesTheMeasurementFonts();
    void windowHasTheFixedSizeOfItsDialogUnits();
    void windowOffersCloseButNeitherMinimiseNorMaximise();
    void touchingControlsStillTouchInPixels();
    void firstControlLiesOnTopAndGroupsLetClicksThrough();
    void okButtonIsNeverVisible_data();
    void okButtonIsNeverVisible();
    void modeListShowsInsertionOrderDespiteSortFlag();
    void listOperationsKeepTheWindowContract();
    void barKeepsTheWindowContract();
    void textsAndCheckMarksKeepTheWindowContract();
    void iconBecomesTheWindowIcon();
};

// The halves are the telling rows: 1 * 2 / 4 is 0.5 and must give 1, and -1 * 2 / 4 is -0.5 and
// must give -1, so adding a half and truncating is not enough for negative products.
void WindowLayoutTest::mulDivRoundsHalvesAwayFromZero_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("expected");
    QTest::newRow("exact") << 356 << 8 << 4 << 712;
    QTest::newRow("half up") << 1 << 2 << 4 << 1;
    QTest::newRow("below half") << 1 << 1 << 4 << 0;
    QTest::newRow("negative half") << -1 << 2 << 4 << -1;
    // The product, 6000000000, does not fit a 32-bit int although the quotient does, so the
    // multiplication has to be done in a wider type.
    QTest::newRow("large") << 2000000000 << 3 << 4 << 1500000000;
    // A zero divisor has a defined result here, 0, instead of a division trap.
    QTest::newRow("zero divisor") << 5 << 5 << 0 << 0;
}

void WindowLayoutTest::mulDivRoundsHalvesAwayFromZero() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, expected);
    QCOMPARE(MulDiv(a, b, c), expected);
}

// Every control shows its template text exactly, blanks kept, and the window the template's
// caption, before anything is refreshed.
void WindowLayoutTest::templateTextsShowBeforeTheFirstRefresh_data() {
    QTest::addColumn<int>("index");
    const DialogTemplate& t = PanelTemplate();
    // Rows carry the index, not the identifier, because IDC_STATIC does not name a control of its
    // own.
    for (std::size_t i = 0; i < t.controlCount; ++i) {
        QTest::addRow("control %d, id %d", static_cast<int>(i), t.controls[i].id)
            << static_cast<int>(i);
    }
}

void WindowLayoutTest::templateTextsShowBeforeTheFirstRefresh() {
    QFETCH(int, index);
    const ControlTemplate& c = PanelTemplate().controls[index];
    QtPanelWindow window;
    // Relies on Controls() keeping the template's order; at() throws if the window built fewer
    // widgets than the template has rows.
    QWidget* w = window.Controls().at(static_cast<std::size_t>(index));
    // Stays null for lists and the bar, which have no text branch below; a null QString compares
    // equal to the empty template text.
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(w)) shown = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) shown = edit->text();
    // QAbstractButton is the common base of push buttons and check boxes, so this one cast serves
    // both.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) shown = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) shown = group->title();
    if (auto* list = qobject_cast<QComboBox*>(w)) QCOMPARE(list->count(), 0);
    QCOMPARE(shown, QString::fromUtf8(c.text));
    // The window's own lookup must agree with the widget, which also proves that the identifier
    // leads to this widget and not to another.
    if (c.id != IDC_STATIC) QCOMPARE(QString::fromStdString(window.GetText(c.id)), shown);
    QCOMPARE(window.windowTitle(), QString::fromUtf8(PanelTemplate().caption));
}

void WindowLayoutTest::connectGivesTheMeasurementFonts_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("cellHeight");
    QTest::newRow("reading, large") << IDC_VALUE << 86;
    QTest::newRow("auxiliary, small") << IDC_AUX << 32;
    QTest::newRow("unit, small") << IDC_VALUE_UNIT << 32;
}

void WindowLayoutTest::connectGivesTheMeasurementFonts() {
    QFETCH(int, id);
    QFETCH(int, cellHeight);
    WindowRig rig;
    // The measurement fonts are expected only after the connect, so the font is read after this
    // call.
    rig.dialog->ConnectDevice();
    const QFont font = rig.Widget(id)->font();
    // The height names the character cell; the substitute face is scaled to fill it.
    QVERIFY2(std::abs(QFontMetrics(font).height() - cellHeight) <= 1,
             qPrintable(QString::number(QFontMetrics(font).height())));
    // QFontInfo describes the font that was really matched, where QFont would only repeat what was
    // requested.
    QCOMPARE(QFontInfo(font).weight(), 700);
    // The rest keep the dialog font.
    QCOMPARE(rig.Widget(IDC_BACKGROUND)->font().pointSize(), 12);
    QCOMPARE(QFontInfo(rig.Widget(IDC_BACKGROUND)->font()).bold(), true);
}

// Recomputes the size from the dialog font: a horizontal unit is a quarter of the average letter
// width, a vertical one an eighth of the font height. With an average of 8 and a height of 16
// pixels, 356 x 205 units become 712 x 410 pixels.
void WindowLayoutTest::windowHasTheFixedSizeOfItsDialogUnits() {
    QtPanelWindow window;
    const QFontMetrics fm(window.DialogFont());
    const int letters = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average over the 52 letters is rounded to a whole pixel before it is scaled; rounding
    // only the final product would give another width, since 7.6 counts as 8 here.
    const int average = static_cast<int>(std::lround(letters / 52.0));
    const QSize expected(static_cast<int>(std::lround(356 * average / 4.0)),
                         static_cast<int>(std::lround(205 * fm.height() / 8.0)));
    QCOMPARE(window.size(), expected);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window.minimumSize(), expected);
    QCOMPARE(window.maximumSize(), expected);
}

void WindowLayoutTest::windowOffersCloseButNeitherMinimiseNorMaximise() {
    QtPanelWindow window;
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void WindowLayoutTest::touchingControlsStillTouchInPixels() {
    QtPanelWindow window;
    const QRect value = window.Control(IDC_VALUE)->geometry();
    const QRect aux = window.Control(IDC_AUX)->geometry();
    const QRect unit = window.Control(IDC_VALUE_UNIT)->geometry();
    // QRect::right() is the last pixel inside, left + width - 1, hence the + 1: a control at 10
    // that is 20 wide ends at 29 and its neighbour starts at 30. Rounding each width separately
    // could open a gap or an overlap here.
    QCOMPARE(value.right() + 1, aux.left());
    QCOMPARE(aux.bottom() + 1, unit.top());
    // The two stacked controls must end level with the tall one beside them, so their rounding may
    // not add up to a different edge.
    QCOMPARE(value.bottom(), unit.bottom());
}

void WindowLayoutTest::firstControlLiesOnTopAndGroupsLetClicksThrough() {
    QtPanelWindow window;
    // Both are shown explicitly because childAt() passes over hidden widgets; with one hidden the
    // stacking would not be tested.
    window.Show(IDC_RESET_DOSE, true);
    window.Show(IDC_BACKGROUND, true);
    const QRect reset = window.Control(IDC_RESET_DOSE)->geometry();
    const QRect background = window.Control(IDC_BACKGROUND)->geometry();
    const QRect shared = reset.intersected(background);
    QVERIFY(!shared.isEmpty());
    // Qt puts later siblings above earlier ones by default, so the expected order has to be
    // established by the window itself.
    QCOMPARE(window.childAt(shared.center()), window.Control(IDC_RESET_DOSE));
    // The reading lies inside the measurement group and beneath it.
    const QPoint inValue = window.Control(IDC_VALUE)->geometry().center();
    // childAt() also skips widgets that are transparent for mouse events, so the group's frame
    // must be one of these or it would be returned instead.
    QCOMPARE(window.childAt(inValue), window.Control(IDC_VALUE));
}

void WindowLayoutTest::okButtonIsNeverVisible_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("gamma") << QStringLiteral("1");
    QTest::newRow("dose") << QStringLiteral("2");
    QTest::newRow("search") << QStringLiteral("0");
}

void WindowLayoutTest::okButtonIsNeverVisible() {
    QFETCH(QString, mode);
    // The mode is written into the record before the rig adds the drive, so the connect already
    // reads it.
    WindowRig rig(StatusRecord::Full().Set('S', mode.toStdString()));
    rig.ConnectAndShow();
    rig.dialog->RefreshPanel();
    // isHidden() tests the widget's own flag, while isVisible() also depends on its parents; the
    // window is on screen by now, so the second check means something.
    QVERIFY(rig.Widget(IDOK)->isHidden());
    QVERIFY(!rig.Widget(IDOK)->isVisible());
    // Exactly one of the two controls that share the corner shows.
    QVERIFY(rig.Widget(IDC_RESET_DOSE)->isVisible() != rig.Widget(IDC_SUBTRACT_BG)->isVisible());
}

void WindowLayoutTest::modeListShowsInsertionOrderDespiteSortFlag() {
    WindowRig rig;
    rig.dialog->ConnectDevice();
    auto* list = qobject_cast<QComboBox*>(rig.Widget(IDC_MODE));
    QVERIFY(list);
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    // Sorted, the list would start with "Альфа", so this order can only come from insertion.
    QCOMPARE(items, (QStringList{"Гамма", "Доза", "Бета", "Альфа", "Поиск"}));
    QCOMPARE(list->currentText(), QStringLiteral("Гамма"));
}

// What the window shows, read from the widgets themselves.
class WidgetsShow : public ShownControls {
public:
    // Keeps a reference, so the window must outlive this reader.
    explicit WidgetsShow(const QtPanelWindow& window) : m_window(window) {}
    int BarPosition(int id) override {
        auto* bar = qobject_cast<QProgressBar*>(m_window.Control(id));
        // An identifier that leads to no progress bar yields -1.
        return bar ? bar->value() : -1;
    }
    std::vector<std::string> ListItems(int id) override {
        std::vector<std::string> items;
        if (auto* list = qobject_cast<QComboBox*>(m_window.Control(id))) {
            for (int i = 0; i < list->count(); ++i)
                items.push_back(list->itemText(i).toStdString());
        }
        return items;
    }
    // Reads labels and edits only; other widgets, buttons included, give an empty string.
    std::string Text(int id) override {
        QWidget* w = m_window.Control(id);
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
        return {};
    }
    std::string Caption() override { return m_window.windowTitle().toStdString(); }
    bool Checked(int id) override {
        auto* box = qobject_cast<QCheckBox*>(m_window.Control(id));
        return box && box->isChecked();
    }
    void Type(int id, const std::string& text) override {
        if (auto* edit = qobject_cast<QLineEdit*>(m_window.Control(id))) {
            // setText() emits textChanged but not textEdited, so only handlers of the former
            // notice this typing.
            edit->setText(QString::fromStdString(text));
        }
    }

private:
    const QtPanelWindow& m_window;
};

void WindowLayoutTest::listOperationsKeepTheWindowContract() {
    QtPanelWindow window;
    WidgetsShow shown(window);
    // Breaches are collected as strings, so one failure message can report several at once.
    const std::vector<std::string> breaches = ListContractBreaches(window, shown, IDC_VOICE);
    QVERIFY2(breaches.empty(), Joined(breaches).c_str());
}

void WindowLayoutTest::textsAndCheckMarksKeepTheWindowContract() {
    QtPanelWindow window;
    WidgetsShow shown(window);
    const std::vector<std::string> breaches = TextContractBreaches(window, shown);
    QVERIFY2(breaches.empty(), Joined(breaches).c_str());
}

// The bar draws no percentage text of its own.
void WindowLayoutTest::barKeepsTheWindowContract() {
    QtPanelWindow window;
    WidgetsShow shown(window);
    const std::vector<std::string> breaches = BarContractBreaches(window, shown, IDC_PROGRESS);
    QVERIFY2(breaches.empty(), Joined(breaches).c_str());
    auto* bar = qobject_cast<QProgressBar*>(window.Control(IDC_PROGRESS));
    // QProgressBar shows its text by default, so the window has to switch it off.
    QVERIFY(!bar->isTextVisible());
}

void WindowLayoutTest::iconBecomesTheWindowIcon() {
    QtPanelWindow window;
    // A fresh window has no icon, so whatever is found below was set by SetIcon.
    QVERIFY(window.windowIcon().isNull());
    window.SetIcon(MainIcon(), true);
    const QImage image = window.windowIcon().pixmap(32, 32).toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    // Pixels are stored row by row: column 16 of row 13 is element 13 * 32 + 16 = 432.
    QCOMPARE(image.pixel(16, 13), MainIcon().argb[13 * 32 + 16]);
    // A clear corner shows that transparency survives the conversion to a pixmap.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

}  // namespace pelmar

// Supplies main() with a QApplication, which widgets need; the .moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(pelmar::WindowLayoutTest)
#include "window_layout_test.moc"
