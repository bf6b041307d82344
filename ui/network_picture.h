#pragma once

#include <QWidget>

namespace korvalin::ui {

// The two networks side by side, drawn as vector graphics so they stay sharp at any screen
// scale: on the left the delta Rd1, Rd2, Rd3 completed to a bridge by R4 and R5, on the right the
// equivalent star Rs1, Rs2, Rs3 with the same R4 and R5. R4 and R5 are grey: they belong to the
// optional total only.
class NetworkPicture final : public QWidget {
public:
    explicit NetworkPicture(QWidget* parent);

    // The drawing's own size; the widget may be narrower and then clips its right edge.
    static constexpr QSize kDrawingSize{514, 303};

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace korvalin::ui
