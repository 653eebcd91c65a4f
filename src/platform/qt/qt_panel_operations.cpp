// The panel operations carried out on the Qt controls: texts, visibility, fonts, checks,
// lists, the bar, the focus, message boxes, the icon, timers and the end of the dialog.
#include "platform/qt/qt_panel_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/qt/qt_text.h"
#include "res/icon.h"

namespace pelmar {
namespace {

// The window icon's sizes, as the desktop's hicolor theme has them.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QPixmap PixmapOf(const std::uint32_t* argb, int width, int height) {
    const QImage image(reinterpret_cast<const uchar*>(argb), width, height, width * 4,
                       QImage::Format_ARGB32);
    return QPixmap::fromImage(image.copy());
}

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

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

// Qt empties a bar given a value outside its range; the meter's bar stops at the end. Qt
// also repaints a bar at once when its value moves, and under the group box above it that
// repaint takes most of a refresh; with updates held it joins the panel's next paint.
// Turning updates back on schedules a paint of the whole strip, so a value that has not
// moved leaves the bar alone: an idle refresh then asks the display for nothing.
void SetBarValue(QProgressBar& bar, int value) {
    const int clamped = std::clamp(value, bar.minimum(), bar.maximum());
    if (clamped == bar.value()) return;
    bar.setUpdatesEnabled(false);
    bar.setValue(clamped);
    bar.setUpdatesEnabled(true);
}

// Qt hands the focus of a control it hides or disables to the next one in the Tab order;
// the dialog manager does not. A refresh hiding the focused reset button must not enter the
// threshold field after it, whose commit would give the other mode's threshold to this one.
void DropFocus(QWidget& w) {
    if (w.hasFocus()) w.clearFocus();
}

}  // namespace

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

// The alarm colour replaces the text colour only, so the control keeps its font and frame;
// the task-bar button flashes once as the alarm begins, not on every tick it lasts.
void QtPanelWindow::ShowAlarm(int id, bool alarm) {
    QWidget* w = Control(id);
    if (!w) return;
    QPalette palette = w->palette();
    const QWidget* parent = w->parentWidget();
    const QColor usual =
        (parent ? parent->palette() : QApplication::palette(w)).color(QPalette::WindowText);
    palette.setColor(QPalette::WindowText, alarm ? QColor(Qt::red) : usual);
    w->setPalette(palette);
    if (alarm) QApplication::alert(this);
}

void QtPanelWindow::CloseAsNoOrOk(QMessageBox* box) {
    const QMessageBox::StandardButton answer =
        box->button(QMessageBox::No) != nullptr ? QMessageBox::No : QMessageBox::Ok;
    if (QAbstractButton* button = box->button(answer)) {
        button->click();
    } else {
        box->done(answer);
    }
}

int QtPanelWindow::RunBox(int icon, int buttons, const std::string& text, const QString& caption) {
    QMessageBox box(static_cast<QMessageBox::Icon>(icon),
                    caption.isEmpty() ? QCoreApplication::applicationName() : caption,
                    FromUtf8(text), static_cast<QMessageBox::StandardButtons>(buttons),
                    isVisible() ? this : nullptr);
    m_openBoxes.push_back(&box);
    // The program is stopping: the box is shown, and closed as soon as its loop runs.
    if (m_stopRequested) QMetaObject::invokeMethod(&box, "reject", Qt::QueuedConnection);
    const int answer = box.exec();
    m_openBoxes.pop_back();
    if (m_stopRequested && m_openBoxes.empty()) {
        // After the handler that asked has returned; a no-op once the dialog has ended.
        QMetaObject::invokeMethod(this, "RequestExit", Qt::QueuedConnection);
    }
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

// Qt keeps one icon for both the large and the small one: the second call, with the same
// picture, changes nothing.
void QtPanelWindow::SetIcon(const IconImage& icon, bool) {
    if (!icon.argb || icon.width <= 0 || icon.height <= 0 || icon.argb == m_iconShown) return;
    m_iconShown = icon.argb;
    QIcon shown(PixmapOf(icon.argb, icon.width, icon.height));
    // The program's own icon also in the sizes a dock or a task switcher picks from, each
    // drawn anew from its design rather than scaled from the 32 px one.
    if (icon.argb == MainIcon().argb) {
        for (int size : kIconSizes) {
            if (size == icon.width) continue;
            const std::vector<std::uint32_t> drawn = DrawIcon(size);
            shown.addPixmap(PixmapOf(drawn.data(), size, size));
        }
    }
    setWindowIcon(shown);
}

void QtPanelWindow::SetTimer(int timerId, int periodMs) {
    std::unique_ptr<QTimer>& timer = m_timers[timerId];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        // A coarse timer may come up to 5% early; the refresh tick sets each one to a place
        // in the next wall-clock second, which an early one could miss.
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer.get(), &QTimer::timeout, this, [this, timerId] { m_run.Tick(timerId); });
    }
    constexpr int kShortestPeriodMs = 10;
    timer->start(std::max(periodMs, kShortestPeriodMs));
}

void QtPanelWindow::KillTimer(int timerId) {
    const auto it = m_timers.find(timerId);
    if (it != m_timers.end()) it->second->stop();
}

void QtPanelWindow::EndDialog(int result) {
    m_run.End(result);
    DetachChart();
    if (m_running) done(result);
}

}  // namespace pelmar
