// The panel window: creates the template's controls, carries out the panel operations on
// them and reports clicks, picks, focus changes, keys, the close box and timer ticks.
#include "platform/qt/qt_panel_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cmath>

#include "platform/qt/dialog_units.h"
#include "res/control_ids.h"

namespace pelmar {
namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

Qt::Alignment HorizontalAlignment(unsigned styles) {
    if (styles & kAlignCenter) return Qt::AlignHCenter;
    if (styles & kAlignRight) return Qt::AlignRight;
    return Qt::AlignLeft;
}

// The pixels an edit can show text in: its contents minus the frame, the text margins and
// the two pixels Qt keeps free at each side for the cursor.
int EditTextWidth(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    constexpr int kCursorMargin = 2;
    return contents.width() - margins.left() - margins.right() - 2 * kCursorMargin;
}

// An edit without auto-scroll takes no more characters than fit its width: an edit of the
// operator's that would overflow is refused, as if the key had not been pressed. A text put
// there by the program may be wider; shortening it is always allowed.
class FitWidthValidator : public QValidator {
public:
    explicit FitWidthValidator(QLineEdit* edit) : QValidator(edit), m_edit(edit) {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_shownWidth = Width(text); });
    }
    State validate(QString& input, int&) const override {
        const int width = Width(input);
        return width <= EditTextWidth(*m_edit) || width < m_shownWidth ? Acceptable : Invalid;
    }

private:
    int Width(const QString& text) const { return m_edit->fontMetrics().horizontalAdvance(text); }
    QLineEdit* m_edit;
    int m_shownWidth = 0;
};

// The fonts of the measurement area are given by the height of the character cell, ascent
// plus descent, so the pixel size (the em square) is scaled until the cell matches.
QFont CellHeightFont(const FontSpec& spec, const QFont& fallback) {
    QFont font(FromUtf8(spec.face));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight, 1, 1000)));
    if (spec.pixelHeight <= 0) {
        font.setPixelSize(QFontMetrics(fallback).height());
        return font;
    }
    font.setPixelSize(spec.pixelHeight);
    const int cell = QFontMetrics(font).height();
    if (cell > 0 && cell != spec.pixelHeight) {
        const double em = static_cast<double>(spec.pixelHeight) * spec.pixelHeight / cell;
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    }
    return font;
}

QFont DialogFontOf(const FontTemplate& t) {
    QFont font(QString::fromUtf8(t.face));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(t.pointSize);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(t.weight, 1, 1000)));
    return font;
}

// The segmented bar: blocks two thirds as wide as the bar is high, two pixels apart.
QString ProgressStyle(int barHeight) {
    const int block = std::max(2, (barHeight - 4) * 2 / 3);
    return QStringLiteral(
               "QProgressBar { border: 1px solid palette(dark); border-right-color: "
               "palette(light); border-bottom-color: palette(light); background: palette(base);"
               " padding: 1px; }"
               "QProgressBar::chunk { background-color: palette(highlight); width: %1px;"
               " margin-right: 2px; }")
        .arg(block);
}

// The frame line runs through the middle of the title, which sits at the top of the box.
QString GroupStyle(int fontHeight) {
    return QStringLiteral(
               "QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
               " margin-top: %1px; }"
               "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
               " left: %2px; padding: 0px 2px; }")
        .arg(fontHeight / 2)
        .arg(fontHeight / 2);
}

// Qt empties a bar given a value outside its range; the meter's bar stops at the end. Qt
// also repaints a bar at once when its value moves, and under the group box above it that
// repaint takes most of a refresh; with updates held it joins the panel's next paint.
void SetBarValue(QProgressBar& bar, int value) {
    bar.setUpdatesEnabled(false);
    bar.setValue(std::clamp(value, bar.minimum(), bar.maximum()));
    bar.setUpdatesEnabled(true);
}

// Qt hands the focus of a control it hides or disables to the next one in the Tab order;
// the dialog manager does not. A refresh hiding the focused reset button must not enter the
// threshold field after it, whose commit would give the other mode's threshold to this one.
void DropFocus(QWidget& w) {
    if (w.hasFocus()) w.clearFocus();
}

void ApplyEdge(QFrame& frame, unsigned styles) {
    if (styles & kSunkenEdge) {
        frame.setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    } else if (styles & (kThinEdge | kBorder)) {
        frame.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame.setLineWidth(1);
    }
}

}  // namespace

QtPanelWindow::QtPanelWindow(const DialogTemplate& tmpl)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
    setWindowTitle(QString::fromUtf8(tmpl.caption));
    m_dialogFont = DialogFontOf(tmpl.font);
    setFont(m_dialogFont);
    const BaseUnits units = BaseUnitsOf(m_dialogFont);
    m_baseX = units.x;
    m_baseY = units.y;
    setFixedSize(MulDiv(tmpl.width, m_baseX, 4), MulDiv(tmpl.height, m_baseY, 8));
    setSizeGripEnabled(false);
    CreateControls(tmpl);
    qApp->installEventFilter(this);
}

QtPanelWindow::~QtPanelWindow() {
    qApp->removeEventFilter(this);
}

void QtPanelWindow::Bind(CPelmarDlg& dialog) {
    m_dialog = &dialog;
}

QWidget* QtPanelWindow::Control(int id) const {
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

void QtPanelWindow::CreateControls(const DialogTemplate& tmpl) {
    for (std::size_t i = 0; i < tmpl.controlCount; ++i) {
        const ControlTemplate& c = tmpl.controls[i];
        QWidget* w = CreateControl(c);
        m_controls.push_back(w);
        if (c.id != IDC_STATIC) {
            m_idOf[w] = c.id;
            m_byId[c.id] = w;
        }
        if (c.styles & kHidden) w->hide();
    }
    // The first control of the template lies on top, each later one beneath the others.
    for (QWidget* w : m_controls) w->lower();
    ChainTabOrder();
}

QWidget* QtPanelWindow::CreateControl(const ControlTemplate& c) {
    const QRect r = MapDialogRect({m_baseX, m_baseY}, c.x, c.y, c.width, c.height);
    const QString text = QString::fromUtf8(c.text);
    const int id = c.id;
    QWidget* w = nullptr;
    switch (c.kind) {
        case ControlKind::StaticText: {
            auto* label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(HorizontalAlignment(c.styles) | Qt::AlignTop);
            label->setIndent(0);
            ApplyEdge(*label, c.styles);
            w = label;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(text, this);
            edit->setFrame((c.styles & kNoBorder) == 0);
            // A field without a frame shows text up to its very edges, like plain text; the
            // narrow clock fields need those pixels for two digits.
            if (c.styles & kNoBorder) edit->setTextMargins(-2, 0, -2, 0);
            edit->setAlignment(HorizontalAlignment(c.styles) | Qt::AlignVCenter);
            if (!(c.styles & kAutoScroll)) edit->setValidator(new FitWidthValidator(edit));
            edit->installEventFilter(this);
            w = edit;
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            auto* button = new QPushButton(text, this);
            button->setAutoDefault(false);
            button->setDefault(c.kind == ControlKind::DefaultPushButton);
            connect(button, &QAbstractButton::clicked, this,
                    [this, id] { Notify(Notification::Clicked, id); });
            w = button;
            break;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(text, this);
            connect(box, &QAbstractButton::clicked, this,
                    [this, id] { Notify(Notification::Clicked, id); });
            w = box;
            break;
        }
        case ControlKind::GroupBox: {
            auto* group = new QGroupBox(text, this);
            group->setStyleSheet(GroupStyle(group->fontMetrics().height()));
            // A frame drawn around other controls; clicks go through it to them.
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = group;
            break;
        }
        case ControlKind::DropDownList: {
            auto* list = new QComboBox(this);
            list->setEditable(false);
            list->setInsertPolicy(QComboBox::NoInsert);
            // The template's height is the box with its list dropped down.
            const int boxHeight = list->sizeHint().height();
            const int rowHeight =
                std::max(1, list->view()->sizeHintForRow(0) > 0 ? list->view()->sizeHintForRow(0)
                                                                : list->fontMetrics().height() + 2);
            list->setMaxVisibleItems(std::max(1, (r.height() - boxHeight) / rowHeight));
            list->view()->setVerticalScrollBarPolicy(
                (c.styles & kVScrollKept) ? Qt::ScrollBarAlwaysOn
                : (c.styles & kVScroll)   ? Qt::ScrollBarAsNeeded
                                          : Qt::ScrollBarAlwaysOff);
            connect(list, QOverload<int>::of(&QComboBox::activated), this,
                    [this, id](int) { Notify(Notification::SelChange, id); });
            list->setGeometry(r.x(), r.y(), r.width(), boxHeight);
            w = list;
            break;
        }
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(this);
            bar->setTextVisible(false);
            bar->setRange(0, 100);
            bar->setValue(0);
            bar->setStyleSheet(ProgressStyle(r.height()));
            w = bar;
            break;
        }
    }
    if (c.kind != ControlKind::DropDownList) w->setGeometry(r);
    const bool focusable = c.kind == ControlKind::Edit || c.kind == ControlKind::PushButton ||
                           c.kind == ControlKind::DefaultPushButton ||
                           c.kind == ControlKind::CheckBox || c.kind == ControlKind::DropDownList;
    w->setFocusPolicy(!focusable              ? Qt::NoFocus
                      : (c.styles & kTabStop) ? Qt::StrongFocus
                                              : Qt::ClickFocus);
    return w;
}

void QtPanelWindow::ChainTabOrder() {
    QWidget* previous = nullptr;
    for (QWidget* w : m_controls) {
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void QtPanelWindow::FocusFirstTabStop() {
    for (QWidget* w : m_controls) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->isHidden() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void QtPanelWindow::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void QtPanelWindow::Notify(Notification code, int id) {
    if (Live()) m_dialog->OnNotify(code, id);
}

// --- panel operations

void QtPanelWindow::SetText(int id, const std::string& text) {
    QWidget* w = Control(id);
    const QString t = FromUtf8(text);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(t);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(t);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(t);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(t);
    }
}

std::string QtPanelWindow::GetText(int id) {
    QWidget* w = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return ToUtf8(edit->text());
    if (auto* label = qobject_cast<QLabel*>(w)) return ToUtf8(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return ToUtf8(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) return ToUtf8(group->title());
    if (auto* list = qobject_cast<QComboBox*>(w)) return ToUtf8(list->currentText());
    return {};
}

void QtPanelWindow::SetCaption(const std::string& text) {
    setWindowTitle(FromUtf8(text));
}

void QtPanelWindow::Show(int id, bool show) {
    QWidget* w = Control(id);
    if (!w) return;
    if (!show) DropFocus(*w);
    w->setVisible(show);
}

void QtPanelWindow::Enable(int id, bool enable) {
    QWidget* w = Control(id);
    if (!w) return;
    if (!enable) DropFocus(*w);
    w->setEnabled(enable);
}

void QtPanelWindow::SetFont(int id, const FontSpec& font) {
    if (QWidget* w = Control(id)) w->setFont(CellHeightFont(font, m_dialogFont));
}

void QtPanelWindow::SetCheck(int id, bool checked) {
    if (auto* box = qobject_cast<QAbstractButton*>(Control(id))) box->setChecked(checked);
}

bool QtPanelWindow::IsChecked(int id) {
    auto* box = qobject_cast<QAbstractButton*>(Control(id));
    return box != nullptr && box->isChecked();
}

void QtPanelWindow::ResetList(int id) {
    if (auto* list = qobject_cast<QComboBox*>(Control(id))) list->clear();
}

void QtPanelWindow::InsertItem(int id, int index, const std::string& text) {
    auto* list = qobject_cast<QComboBox*>(Control(id));
    if (!list) return;
    // -1 appends; any other index the list does not reach is refused, as a list box does.
    if (index < -1 || index > list->count()) return;
    const int selected = list->currentIndex();
    list->insertItem(index == -1 ? list->count() : index, FromUtf8(text));
    // Qt selects the first item put into an empty list; inserting selects nothing.
    if (selected == -1) list->setCurrentIndex(-1);
}

void QtPanelWindow::SelectItem(int id, int index) {
    auto* list = qobject_cast<QComboBox*>(Control(id));
    if (!list) return;
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

int QtPanelWindow::SelectedItem(int id) {
    auto* list = qobject_cast<QComboBox*>(Control(id));
    return list ? list->currentIndex() : -1;
}

void QtPanelWindow::SetRange(int id, int low, int high) {
    auto* bar = qobject_cast<QProgressBar*>(Control(id));
    if (!bar) return;
    const int pos = bar->value() < bar->minimum() ? low : bar->value();
    bar->setRange(low, high);
    SetBarValue(*bar, pos);
}

void QtPanelWindow::SetPos(int id, int pos) {
    if (auto* bar = qobject_cast<QProgressBar*>(Control(id))) SetBarValue(*bar, pos);
}

// Qt refuses the focus to a hidden or disabled control; the field that has it still loses it,
// so that Enter commits it on a kind whose write-to-log button is disabled.
void QtPanelWindow::SetFocus(int id) {
    QWidget* w = Control(id);
    if (!w) return;
    if (w->isEnabled() && w->isVisible()) {
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* current = QApplication::focusWidget();
    if (current && current->window() == this) current->clearFocus();
}

void QtPanelWindow::RequestExit() {
    Notify(Notification::Clicked, IDCANCEL);
}

int QtPanelWindow::RunBox(int icon, int buttons, const std::string& text) {
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), QCoreApplication::applicationName(),
                    FromUtf8(text), static_cast<QMessageBox::StandardButtons>(buttons),
                    isVisible() ? this : nullptr);
    const int answer = box.exec();
    if (isVisible()) {
        raise();
        activateWindow();
    }
    return answer;
}

void QtPanelWindow::MessageBox(const std::string& text) {
    RunBox(QMessageBox::Warning, QMessageBox::Ok, text);
}

bool QtPanelWindow::AskYesNo(const std::string& text) {
    return RunBox(QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, text) ==
           QMessageBox::Yes;
}

void QtPanelWindow::SetIcon(const IconImage& icon, bool) {
    if (!icon.argb || icon.width <= 0 || icon.height <= 0) return;
    const QImage image(reinterpret_cast<const uchar*>(icon.argb), icon.width, icon.height,
                       icon.width * 4, QImage::Format_ARGB32);
    setWindowIcon(QIcon(QPixmap::fromImage(image.copy())));
}

void QtPanelWindow::SetTimer(int timerId, int periodMs) {
    std::unique_ptr<QTimer>& timer = m_timers[timerId];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        connect(timer.get(), &QTimer::timeout, this, [this, timerId] {
            if (Live()) m_dialog->OnTimer(timerId);
        });
    }
    constexpr int kShortestPeriodMs = 10;
    timer->start(std::max(periodMs, kShortestPeriodMs));
}

void QtPanelWindow::KillTimer(int timerId) {
    const auto it = m_timers.find(timerId);
    if (it != m_timers.end()) it->second->stop();
}

void QtPanelWindow::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    if (m_running) done(result);
}

// --- the modal run

int QtPanelWindow::DoModal(CPelmarDlg& dialog) {
    Bind(dialog);
    m_ended = false;
    m_result = 0;
    const int focusFirst = dialog.OnInitDialog();
    if (!m_ended) {
        if (focusFirst) FocusFirstTabStop();
        CentreOnScreen();
        m_running = true;
        m_result = exec();
        m_running = false;
    }
    // The timers and every notification end with the panel.
    m_ended = true;
    for (auto& entry : m_timers) entry.second->stop();
    return m_result;
}

// --- events

bool QtPanelWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return HandleKey(watched, static_cast<QKeyEvent*>(event));
        case QEvent::Wheel: {
            // A wheel turned over a list the operator is not working in would switch the
            // meter's mode or log interval in passing; only the focused list takes it.
            auto* list = qobject_cast<QComboBox*>(watched);
            return list != nullptr && m_idOf.count(watched) != 0 && !list->hasFocus();
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const auto it = m_idOf.find(watched);
            if (it == m_idOf.end() || !qobject_cast<QLineEdit*>(watched)) break;
            // A context menu borrows the focus without the field being left.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
            Notify(
                event->type() == QEvent::FocusIn ? Notification::SetFocus : Notification::KillFocus,
                it->second);
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// Enter and Escape meet the dialog before any control: a focused button must not take
// Enter, and an open drop-down keeps both keys for itself.
bool QtPanelWindow::HandleKey(QObject* watched, QKeyEvent* key) {
    const int code = key->key();
    if (code != Qt::Key_Return && code != Qt::Key_Enter && code != Qt::Key_Escape) return false;
    if (!Live()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this || QApplication::activePopupWidget()) return false;
    // Seen once, at the widget that receives it first, not again as it travels upward.
    QWidget* first = QApplication::focusWidget();
    if (w != (first ? first : this)) return false;
    if (code == Qt::Key_Escape) {
        if (!m_dialog->PreTranslateMessage(Key::Escape)) Notify(Notification::Clicked, IDCANCEL);
        return true;
    }
    return m_dialog->PreTranslateMessage(Key::Return);
}

// The close box is the exit action's; the window closes when the dialog ends.
void QtPanelWindow::closeEvent(QCloseEvent* event) {
    if (!Live()) {
        event->accept();
        return;
    }
    event->ignore();
    Notify(Notification::Clicked, IDCANCEL);
}

void QtPanelWindow::reject() {
    Notify(Notification::Clicked, IDCANCEL);
}

}  // namespace pelmar
