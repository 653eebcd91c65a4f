// The chart window "График": non-modal and resizable beside the panel. The core's chart
// controller follows the stream while it is open; the window maps its events onto it and
// paints only what the layout hands it.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

#include "history/chart_controller.h"
#include "history/sample_stream.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace pelmar {

// The chart's key a key press stands for: + (or =, keypad +) and − zoom, ← and → pan,
// Shift+← and Shift+→ move the cursor, Home follows the live end. Nothing for any other key,
// nor for these with Ctrl or Alt held.
std::optional<history::ChartKey> ChartKeyOf(int key, Qt::KeyboardModifiers modifiers);

class QtChartWindow : public QWidget, private history::ChartSurface {
    Q_OBJECT

public:
    // Where the picture goes, given the name proposed: the save dialog unless a test sets
    // another. Empty when the operator cancelled.
    using PictureChooser = std::function<QString(QWidget* parent, const QString& proposed)>;

    // parent: the panel, so the chart takes input while the panel runs modally and goes with
    // it. The stream (the dialog's) must stay until Detach().
    QtChartWindow(history::SampleStream& stream, QWidget* parent);

    // Shows the chart (or brings it to the front) and follows the tick from now on.
    void Open();
    // The panel is ending: the chart closes and reaches for the dialog no more.
    void Detach();

    void SetSpan(history::ChartSpan span);
    history::ChartSpan Span() const { return m_chart.Span(); }
    // The drawing area, whose accessible description is the chart's summary and its keys.
    QWidget* Area() const;
    QRadioButton* SpanButton(history::ChartSpan span) const;
    QComboBox* QuantityBox() const { return m_quantity; }
    QCheckBox* LogScaleBox() const { return m_logScale; }
    QPushButton* SaveButton() const { return m_save; }
    const history::ChartLayout& Layout() const { return m_chart.Layout(); }
    const history::ChartController& Controller() const { return m_chart; }

    void SetPictureChooser(PictureChooser chooser) { m_choosePicture = std::move(chooser); }
    // "Сохранить рисунок…": asks where and writes the area as drawn there as a PNG. False
    // when the operator cancelled (nothing written) or the file could not be written (said
    // in a message box with the system's reason).
    bool SavePicture();
    // The drawing area as it is drawn now.
    QImage Picture() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class ChartArea;

    QWidget* MakeControls();
    void ShowQuantity();

    // history::ChartSurface, the drawing area.
    bool Showing() const override { return isVisible(); }
    bool Measure(int& width, int& height, history::ChartMetrics& metrics) const override;
    void Repaint() override;
    void Describe(const std::string& summary) override;

    ChartArea* m_area = nullptr;
    history::ChartController m_chart;
    std::array<QRadioButton*, 3> m_spanButtons{};
    QComboBox* m_quantity = nullptr;
    QCheckBox* m_logScale = nullptr;
    QPushButton* m_save = nullptr;
    PictureChooser m_choosePicture;
};

}  // namespace pelmar
