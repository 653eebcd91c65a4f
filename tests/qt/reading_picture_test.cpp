// The big reading is painted from kept pictures: it must look exactly as a plain label paints
// the same text in its place, pixel for pixel, whatever the reading, in and out of alarm.
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <string>

#include "platform/qt/cached_text_label.h"
#include "res/control_ids.h"
#include "window_rig.h"

namespace pelmar {
namespace {

void Settle() {
    QApplication::processEvents();
    QTest::qWait(20);
    QApplication::processEvents();
}

// A plain label with everything of the reading that decides its look, in the reading's place.
class PlainTwin {
public:
    explicit PlainTwin(QLabel& reading) : m_reading(reading), m_twin(reading.parentWidget()) {
        m_twin.setTextFormat(reading.textFormat());
        m_twin.setAlignment(reading.alignment());
        m_twin.setIndent(reading.indent());
        m_twin.setMargin(reading.margin());
        m_twin.setFrameStyle(reading.frameStyle());
        m_twin.setLineWidth(reading.lineWidth());
        m_twin.setMidLineWidth(reading.midLineWidth());
        m_twin.setGeometry(reading.geometry());
        m_twin.hide();
    }
    // What the window shows in the reading's place with the reading, and with the twin there
    // instead.
    QImage Shown() { return Grab(); }
    QImage ShownByTwin() {
        m_twin.setFont(m_reading.font());
        m_twin.setPalette(m_reading.palette());
        m_twin.setText(m_reading.text());
        m_reading.hide();
        m_twin.show();
        Settle();
        const QImage twin = Grab();
        m_twin.hide();
        m_reading.show();
        Settle();
        return twin;
    }

private:
    QImage Grab() { return m_reading.window()->grab(m_reading.geometry()).toImage(); }

    QLabel& m_reading;
    QLabel m_twin;
};

// Connected and shown, with the timer stopped so only the test refreshes.
CachedTextLabel* ShowReading(WindowRig& rig) {
    rig.ConnectAndShow();
    rig.window.KillTimer(ID_REFRESH_TIMER);
    Settle();
    return qobject_cast<CachedTextLabel*>(rig.Widget(IDC_VALUE));
}

void ShowStatus(WindowRig& rig, const char* doseRate, const char* statusBits) {
    rig.drives.SetStatus('E', StatusRecord::Full().Set('d', doseRate).Set('h', statusBits).Text());
    rig.dialog->RefreshPanel();
    Settle();
}

}  // namespace

class ReadingPictureTest : public QObject {
    Q_OBJECT

private slots:
    void looksAsAPlainLabelPixelForPixel();
    void aTextShownBeforeIsNotDrawnAgain();
};

void ReadingPictureTest::looksAsAPlainLabelPixelForPixel() {
    WindowRig rig;
    CachedTextLabel* reading = ShowReading(rig);
    QVERIFY(reading != nullptr);
    // The size the pictures are for: glyphs beyond Qt's glyph cache.
    QVERIFY(QFontInfo(reading->font()).pixelSize() > CachedTextLabel::kLargestCachedGlyph);
    PlainTwin twin(*reading);
    const struct {
        const char* doseRate;
        const char* statusBits;
        const char* shows;
    } cases[] = {
        {"0.123", "0", "0.12"}, {"12.34", "0", "12.3"}, {"150", "0", " 150"},
        {"999.8", "0", "1000"}, {"-5", "0", "-5.00"},   {"2500000", "0", "2.50"},
        {"0.123", "1", "0.12"}, {"12.34", "1", "12.3"}, {"0.123", "0", "0.12"},
        {"12.34", "0", "12.3"},
    };
    for (const auto& c : cases) {
        ShowStatus(rig, c.doseRate, c.statusBits);
        QCOMPARE(reading->text(), QString(c.shows));
        const QImage shown = twin.Shown();
        QVERIFY2(!shown.isNull(), c.shows);
        QVERIFY2(shown == twin.ShownByTwin(),
                 (std::string(c.shows) + (c.statusBits[0] == '1' ? " in alarm" : "")).c_str());
    }
}

// The point of the pictures: a reading the label showed lately is copied, not drawn again;
// a change of colour (the alarm) draws afresh.
void ReadingPictureTest::aTextShownBeforeIsNotDrawnAgain() {
    WindowRig rig;
    CachedTextLabel* reading = ShowReading(rig);
    QVERIFY(reading != nullptr);
    ShowStatus(rig, "0.11", "0");
    ShowStatus(rig, "0.27", "0");
    const int drawn = reading->PicturesDrawn();
    for (int i = 0; i < 3; ++i) {
        ShowStatus(rig, "0.11", "0");
        ShowStatus(rig, "0.27", "0");
    }
    QCOMPARE(reading->PicturesDrawn(), drawn);
    ShowStatus(rig, "0.11", "1");
    QCOMPARE(reading->PicturesDrawn(), drawn + 1);
}

}  // namespace pelmar

QTEST_MAIN(pelmar::ReadingPictureTest)
#include "reading_picture_test.moc"
