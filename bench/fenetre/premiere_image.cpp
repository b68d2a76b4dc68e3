// Ends the program right after its main window's first painted frame, so that a
// benchmark counts the start-up up to that frame and nothing after it.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>

namespace {

class PremiereImage final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // The window is painted before its children, all inside one pass that then
        // puts the frame on screen; a queued call runs once that pass is over.
        if (evenement->type() == QEvent::Paint && objet->isWidgetType() &&
            static_cast<QWidget*>(objet)->isWindow() && qobject_cast<QMainWindow*>(objet)) {
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    // No teardown: the game ends the same way, and it is not start-up.
                    std::fflush(nullptr);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

// Runs inside the application object's constructor, before main() goes on: the
// program's own start-up stays exactly as it is.
void Installer()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new PremiereImage(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Installer)
