// Work the first frame need not wait for.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace vz {

// Calls `action` once, on the interface thread, just after `fenetre` is first painted:
// queued, so that the frame reaches the screen first. Dropped if `contexte` (which owns
// the action's state) is gone by then.
void ApresPremiereImage(QWidget& fenetre, QObject* contexte, std::function<void()> action);

} // namespace vz
