#pragma once

// How the player's transport bar places its parts: where the player core's
// bar layout says (player/bar_layout.h), from each part's natural size.
// Nothing is ever cut: its height follows its width, and it is never
// narrower than a player window's least width.

#include <QLayout>
#include <QList>

#include "player/bar_layout.h"

class QLabel;

namespace kullerfeld::qt {

class TransportLayout final : public QLayout {
    Q_OBJECT
public:
    // The parts in their order along the bar; the position takes what room
    // is left on its row, the closing check may wrap. A part not given
    // (the export's button in a build with no writer) is not shown.
    TransportLayout(QWidget* parent, QWidget* play, QWidget* position, QWidget* time, QWidget* speed, QLabel* check,
                    QWidget* takeOver, QWidget* exportButton = nullptr);
    ~TransportLayout() override;

    // Only the parts given above: a layout of fixed parts.
    void addItem(QLayoutItem* item) override;
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] int count() const override;

    // At a player window's least width.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    // The parts' places in a bar `width` pixels wide.
    [[nodiscard]] player::BarLayout layOut(int width) const;

private:
    [[nodiscard]] player::BarMeasures measures(int width) const;

    QList<QLayoutItem*> items_;
};

}  // namespace kullerfeld::qt
