// The frame a window manager draws around a top-level window: title bar and borders.
#pragma once

#include <QMargins>
#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace vz {

// The frame of one top-level window as its window manager announces it. On X11 that is
// the window's _NET_FRAME_EXTENTS, which a manager can announce before the window is
// mapped and which Qt reports by no event; elsewhere, and where no manager announced
// one, it is Qt's own frame geometry.
class CadreFenetre final : public QObject {
public:
    // `changement` runs, from the event loop, whenever the manager announces another
    // frame for `fenetre`.
    CadreFenetre(QWidget& fenetre, std::function<void()> changement);
    ~CadreFenetre() override;

    // Before the window is first mapped: asks the window manager which frame it will
    // draw (_NET_REQUEST_FRAME_EXTENTS) and waits for the answer a little while, so that
    // the first frame the player sees has its final size. Returns at once where no
    // manager that answers such requests runs.
    void Demander();

    // The frame's widths: left, top (title bar included), right and bottom.
    QMargins Marges() const;

private:
    class Ecoute;
    QWidget& fenetre_;
    std::function<void()> changement_;
    std::unique_ptr<Ecoute> ecoute_;
};

} // namespace vz
