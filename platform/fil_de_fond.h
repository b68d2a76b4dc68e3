// Background work that gives way to the interface.
#pragma once

#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <utility>

namespace vz {

// Lowers the calling thread's scheduling priority (a nice of 10 more, on Linux a value each
// thread has of its own), so that a search on a worker never delays a click's repaint on
// the interface thread, on a machine with fewer free cores than busy threads. The rest of
// the process keeps its priority. Returns false, changing nothing, where refused.
bool CederLaPriorite();

// What a worker calls to hand a result to `objet` on its own thread: each call is queued
// there, dropped if the object is gone by then, and ignored if its `generation` has moved
// on meanwhile (a newer piece of work started). Made on the object's thread, before the
// worker starts; the worker calls it with a function of `Objet&`.
template <typename Objet>
auto VersObjet(Objet* objet, std::uint64_t Objet::*generation)
{
    QPointer<Objet> moi(objet);
    const std::uint64_t attendue = objet->*generation;
    return [moi, generation, attendue](auto&& faire) {
        QMetaObject::invokeMethod(
            moi.data(),
            [moi, generation, attendue, faire = std::forward<decltype(faire)>(faire)]() mutable {
                if (moi && moi.data()->*generation == attendue)
                    faire(*moi);
            },
            Qt::QueuedConnection);
    };
}

} // namespace vz
