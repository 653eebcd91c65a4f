// A static text that keeps its painting as images, one per text it showed lately, once its
// glyphs are too large for Qt's glyph cache: the panel's big reading.
#pragma once

#include <QImage>
#include <QLabel>
#include <QString>

#include <memory>
#include <vector>

namespace pelmar {

class CachedTextLabel : public QLabel {
    Q_OBJECT

public:
    // Above this pixel size Qt's raster engine draws every glyph from its outline instead of
    // its glyph cache, at each paint.
    static constexpr int kLargestCachedGlyph = 64;
    // Texts whose pictures are kept: a reading moves among a few neighbouring values.
    static constexpr std::size_t kKeptTexts = 8;

    explicit CachedTextLabel(const QString& text, QWidget* parent = nullptr);
    ~CachedTextLabel() override;

    // How many pictures were drawn afresh so far, for the tests.
    int PicturesDrawn() const { return m_picturesDrawn; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What decides a picture besides the font, palette, style and size, whose changes empty
    // the cache.
    struct Look {
        QString text;
        int alignment = 0;
        int frameStyle = 0;
        int lineWidth = 0;
        int midLineWidth = 0;
        int indent = 0;
        int margin = 0;
        qreal pixelRatio = 1;
        bool operator==(const Look& other) const;
    };
    struct Picture {
        Look look;
        QImage image;
    };

    Look CurrentLook() const;
    const QImage& PictureOf(const Look& look);
    void Forget();

    std::vector<Picture> m_pictures;  // the most recently used last
    // A plain label, never shown, that paints each new picture exactly as this one would.
    std::unique_ptr<QLabel> m_stamp;
    bool m_largeGlyphs = false;
    int m_picturesDrawn = 0;
};

}  // namespace pelmar
