#pragma once

// The player's time, "m:ss.mmm / m:ss.mmm", which changes every frame while
// playing. Shaping and drawing that line anew every frame cost the player
// more than the ball, so each character is drawn once into a picture of
// its own, on whole pixels, and only the characters that changed are
// copied again. Screen readers read it as a label, like the other texts of
// the bar, but not the text painted: what they are told is set on its own
// (setSpoken), and only told anew when that changes.

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QVarLengthArray>
#include <QWidget>

namespace kullerfeld::qt {

class PaintAtOnce;

class TimeDisplay final : public QWidget {
    Q_OBJECT
public:
    // `widest` is the longest text it will show: its size.
    explicit TimeDisplay(const QString& widest, QWidget* parent = nullptr);

    // What changed is painted through `atOnce` where one is given and can
    // paint, and otherwise by Qt's next paint.
    void setText(const QString& text, PaintAtOnce* atOnce = nullptr);
    [[nodiscard]] QString text() const { return text_; }
    // The time as screen readers hear it; they are told when it changes.
    void setSpoken(const QString& spoken);
    [[nodiscard]] QString spoken() const { return spoken_; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Cell {
        int advance = 0;  // whole pixels
        QPixmap picture;  // the character on the background, as wide as its advance
    };
    Cell& cell(QChar c);
    // Every pixel of `area`: the background and the characters' pictures.
    void paintArea(QPainter& painter, const QRect& area);
    void layOut();    // the cells' places, right-aligned
    void forget();    // the cells, drawn for another font, palette, size or pixel ratio

    QString text_;
    QString spoken_;
    QString widest_;
    QVarLengthArray<int, 32> x_;  // where each character's cell starts, and where the last ends
    QHash<char16_t, Cell> cells_;
    double cellsRatio_ = 0;  // the device pixel ratio the pictures were drawn for
};

}  // namespace kullerfeld::qt
