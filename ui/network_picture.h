#pragma once

#include <QWidget>

namespace korvalin::ui {

// The two networks side by side (form/network_drawing.h), drawn as vector graphics so they stay
// sharp at any screen scale. The drawing is a pixel wider than the widget, which clips its right
// edge.
class NetworkPicture final : public QWidget {
public:
    explicit NetworkPicture(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace korvalin::ui
