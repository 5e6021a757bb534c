#pragma once

// How the player's transport bar places its parts: on one row where the
// window is wide enough for all of them whole, else on two, play, position
// and time above, speed and closing check below, the closing check
// wrapping its words where even that row is too narrow for it. Nothing is
// ever cut: the bar's minimum width is that of the two rows, and its
// height follows its width.

#include <QLayout>
#include <QList>
#include <array>

class QLabel;

namespace kullerfeld::qt {

class TransportLayout final : public QLayout {
    Q_OBJECT
public:
    // The parts in their order along the bar; the position takes what room
    // is left on its row, the verdict may wrap.
    TransportLayout(QWidget* parent, QWidget* play, QWidget* position, QWidget* time, QWidget* speed, QLabel* verdict);
    ~TransportLayout() override;

    // Only the parts given above: a layout of fixed parts.
    void addItem(QLayoutItem* item) override;
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] int count() const override;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    enum Part { Play, Position, Time, Speed, Verdict, Parts };
    struct Placed {
        std::array<QRect, Parts> rects;
        int height = 0;  // of the contents, without the margins
    };
    // The parts' places within `area` (the contents, without margins);
    // only its left, top and width count.
    [[nodiscard]] Placed place(const QRect& area) const;
    [[nodiscard]] int gap(Qt::Orientation o) const;
    [[nodiscard]] int oneRowWidth() const;  // of the contents
    [[nodiscard]] int twoRowsWidth() const;
    [[nodiscard]] QSize margins() const;  // left + right, top + bottom

    QList<QLayoutItem*> items_;
};

}  // namespace kullerfeld::qt
