// The big reading drawn from kept pictures: a text drawn once into a transparent image by a
// plain label, then copied at each paint. Over the window's opaque background the copy gives
// the same pixels as drawing the text there.
#include "platform/qt/cached_text_label.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace pelmar {

// The size is measured here as well as in changeEvent, which hears only of later font changes.
// QFontInfo gives pixels even for a font set in points. The limit itself still counts as small: 64
// paints the ordinary way, 65 from pictures.
CachedTextLabel::CachedTextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    m_largeGlyphs = QFontInfo(font()).pixelSize() > kLargestCachedGlyph;
}

CachedTextLabel::~CachedTextLabel() = default;

// A property that alters the painting but neither stands here nor calls Forget would bring back a
// stale picture.
bool CachedTextLabel::Look::operator==(const Look& other) const {
    return text == other.text && alignment == other.alignment && frameStyle == other.frameStyle &&
           lineWidth == other.lineWidth && midLineWidth == other.midLineWidth &&
           indent == other.indent && margin == other.margin && pixelRatio == other.pixelRatio;
}

CachedTextLabel::Look CachedTextLabel::CurrentLook() const {
    Look look;
    look.text = text();
    look.alignment = static_cast<int>(alignment());
    look.frameStyle = frameStyle();
    look.lineWidth = lineWidth();
    look.midLineWidth = midLineWidth();
    look.indent = indent();
    look.margin = margin();
    look.pixelRatio = devicePixelRatioF();
    return look;
}

void CachedTextLabel::paintEvent(QPaintEvent* event) {
    // The stamp draws plain text only, so any other format, including QLabel's default AutoText,
    // is left to QLabel.
    if (!m_largeGlyphs || textFormat() != Qt::PlainText) {
        QLabel::paintEvent(event);
        return;
    }
    const QImage& picture = PictureOf(CurrentLook());
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture);
}

// The reference points into m_pictures and holds only until the next call or Forget, so the caller
// draws from it at once.
const QImage& CachedTextLabel::PictureOf(const Look& look) {
    auto found = std::find_if(m_pictures.begin(), m_pictures.end(),
                              [&look](const Picture& p) { return p.look == look; });
    if (found != m_pictures.end()) {
        // A hit moves to the end and the rest keep their order: with A B C D, a hit on B leaves A
        // C D B. The front is thus the one least recently used.
        std::rotate(found, found + 1, m_pictures.end());
        return m_pictures.back().image;
    }
    if (!m_stamp) m_stamp = std::make_unique<QLabel>();
    QLabel& stamp = *m_stamp;
    // Everything is set again for each new picture, as the stamp still has the values of the last
    // one.
    stamp.setTextFormat(Qt::PlainText);
    stamp.setFont(font());
    stamp.setPalette(palette());
    stamp.setEnabled(isEnabled());
    stamp.setLayoutDirection(layoutDirection());
    stamp.setAlignment(alignment());
    stamp.setFrameStyle(look.frameStyle);
    stamp.setLineWidth(look.lineWidth);
    stamp.setMidLineWidth(look.midLineWidth);
    stamp.setIndent(look.indent);
    stamp.setMargin(look.margin);
    stamp.setText(look.text);
    stamp.resize(size());

    // The image is in device pixels: a label of 200 by 80 at ratio 1.5 needs 300 by 120. Setting
    // the ratio lets the stamp paint in the label's own coordinates.
    QImage image(size() * look.pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.pixelRatio);
    // A new QImage holds undefined pixels, and the render below paints no background over them.
    image.fill(Qt::transparent);
    // No background: only the frame and the text, to be laid over this label's own.
    stamp.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    ++m_picturesDrawn;

    // With eight kept, a ninth text pushes out the front one.
    if (m_pictures.size() == kKeptTexts) m_pictures.erase(m_pictures.begin());
    m_pictures.push_back(Picture{look, std::move(image)});
    return m_pictures.back().image;
}

void CachedTextLabel::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
            m_largeGlyphs = QFontInfo(font()).pixelSize() > kLargestCachedGlyph;
            Forget();
            break;
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange:
            Forget();
            break;
        default:
            break;
    }
    QLabel::changeEvent(event);
}

void CachedTextLabel::resizeEvent(QResizeEvent* event) {
    // Pictures are drawn at the label's full size, and Look does not record it.
    Forget();
    QLabel::resizeEvent(event);
}

void CachedTextLabel::Forget() {
    m_pictures.clear();
}

}  // namespace pelmar
