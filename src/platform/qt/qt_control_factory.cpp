// The widget factory: the window and its controls made from the dialog template, placed by
// dialog units in the dialog font, with the template's styles, stacking and Tab order.
#include "platform/qt/qt_panel_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>

#include <algorithm>

#include "platform/qt/cached_text_label.h"
#include "platform/qt/dialog_units.h"
#include "res/accessible_name.h"
#include "res/control_ids.h"

namespace pelmar {
namespace {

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
                           Qt::WindowCloseButtonHint),
      m_template(tmpl) {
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
    NameControls(tmpl);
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
            // Any static text may be given the panel's big font; only glyphs past Qt's glyph
            // cache make it keep pictures.
            auto* label = new CachedTextLabel(text, this);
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

// Without names a screen reader says only "edit" for the threshold and each clock field. On
// Linux a list is spoken by its current item and the label related to it as its buddy; a
// list under a group box title alone gets that title as its description.
void QtPanelWindow::NameControls(const DialogTemplate& tmpl) {
    for (std::size_t i = 0; i < tmpl.controlCount; ++i) {
        QWidget* w = m_controls[i];
        const QString name = QString::fromUtf8(AccessibleName(tmpl, i).c_str());
        if (name.isEmpty()) continue;
        w->setAccessibleName(name);
        const std::size_t label = LabelIndexOf(tmpl, i);
        if (label >= tmpl.controlCount) continue;
        if (auto* l = qobject_cast<QLabel*>(m_controls[label])) {
            l->setBuddy(w);
        } else if (qobject_cast<QComboBox*>(w)) {
            w->setAccessibleDescription(name);
        }
    }
}

void QtPanelWindow::ChainTabOrder() {
    QWidget* previous = nullptr;
    for (QWidget* w : m_controls) {
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace pelmar
