// The first frame's watcher: an event filter on the window that removes itself.
#include "premiere_image.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vz {

namespace {

// Parented to the window, so it is destroyed with the window even if no paint ever arrives.
class Guetteur final : public QObject {
public:
    Guetteur(QWidget& fenetre, QObject* contexte, std::function<void()> action)
        : QObject(&fenetre), contexte_(contexte), action_(std::move(action))
    {
        fenetre.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (objet == parent() && evenement->type() == QEvent::Paint) {
            // Removed at the first paint, so every later paint passes untouched and the action can
            // fire only once.
            objet->removeEventFilter(this);
            if (contexte_)
                QTimer::singleShot(0, contexte_.data(), std::move(action_));
            deleteLater();
        }
        // Never consumes the event, so the paint itself still happens.
        return false;
    }

private:
    QPointer<QObject> contexte_;
    std::function<void()> action_;
};

} // namespace

void ApresPremiereImage(QWidget& fenetre, QObject* contexte, std::function<void()> action)
{
    new Guetteur(fenetre, contexte, std::move(action));
}

} // namespace vz
