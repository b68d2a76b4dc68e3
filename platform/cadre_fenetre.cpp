// The frame of a top-level window: Qt's own frame geometry, and on X11 the frame the
// window manager announces in _NET_FRAME_EXTENTS.
#include "cadre_fenetre.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace vz {

namespace {

// How long a window manager that answers frame requests may take to answer. It answers
// at once; the wait ends as soon as it has.
constexpr std::chrono::milliseconds kAttenteReponse{500};

template <typename T>
struct Reponse {
    T* r;
    explicit Reponse(T* reponse) : r(reponse) {}
    ~Reponse() { std::free(r); }
    Reponse(const Reponse&) = delete;
    Reponse& operator=(const Reponse&) = delete;
    T* operator->() const { return r; }
    explicit operator bool() const { return r != nullptr; }
};

xcb_atom_t Atome(xcb_connection_t* connexion, const char* nom)
{
    const Reponse reponse(xcb_intern_atom_reply(
        connexion, xcb_intern_atom(connexion, 0, static_cast<std::uint16_t>(std::strlen(nom)), nom), nullptr));
    return reponse ? reponse->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The values of a 32-bit property, or nothing.
std::optional<std::vector<std::uint32_t>> Propriete(xcb_connection_t* connexion, xcb_window_t fenetre,
                                                    xcb_atom_t nom, xcb_atom_t type, std::uint32_t nombre)
{
    const Reponse reponse(
        xcb_get_property_reply(connexion, xcb_get_property(connexion, 0, fenetre, nom, type, 0, nombre), nullptr));
    if (!reponse || reponse->type != type || reponse->format != 32)
        return std::nullopt;
    const auto* valeurs = static_cast<const std::uint32_t*>(xcb_get_property_value(reponse.r));
    return std::vector<std::uint32_t>(valeurs, valeurs + reponse->value_len);
}

} // namespace

// The X11 side: the connection, the atoms, and a watch on the window's frame property.
class CadreFenetre::Ecoute final : public QAbstractNativeEventFilter {
public:
    Ecoute(CadreFenetre& cadre, xcb_connection_t* connexion) : cadre_(cadre), connexion_(connexion)
    {
        extents_ = Atome(connexion_, "_NET_FRAME_EXTENTS");
        requete_ = Atome(connexion_, "_NET_REQUEST_FRAME_EXTENTS");
        verification_ = Atome(connexion_, "_NET_SUPPORTING_WM_CHECK");
        supporte_ = Atome(connexion_, "_NET_SUPPORTED");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Ecoute() override
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    // The frame announced for the window, read from the server.
    std::optional<QMargins> Annonce(xcb_window_t fenetre) const
    {
        const auto v = Propriete(connexion_, fenetre, extents_, XCB_ATOM_CARDINAL, 4);
        if (!v || v->size() != 4)
            return std::nullopt;
        // left, right, top, bottom
        return QMargins(int((*v)[0]), int((*v)[2]), int((*v)[1]), int((*v)[3]));
    }

    // True when a window manager runs that answers frame requests. A manager that quit
    // may leave its check window named on the root: the window must name itself too.
    bool GestionnaireRepond() const
    {
        const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion_)).data->root;
        const auto verif = Propriete(connexion_, racine, verification_, XCB_ATOM_WINDOW, 1);
        if (!verif || verif->size() != 1)
            return false;
        const auto lui = Propriete(connexion_, (*verif)[0], verification_, XCB_ATOM_WINDOW, 1);
        if (!lui || lui->size() != 1 || (*lui)[0] != (*verif)[0])
            return false;
        const auto supporte = Propriete(connexion_, racine, supporte_, XCB_ATOM_ATOM, 4096);
        if (!supporte)
            return false;
        for (std::uint32_t atome : *supporte)
            if (atome == requete_)
                return true;
        return false;
    }

    void Demander(xcb_window_t fenetre)
    {
        if (requete_ == XCB_ATOM_NONE || extents_ == XCB_ATOM_NONE || !GestionnaireRepond())
            return;
        avantCarte_ = true;
        const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion_)).data->root;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = fenetre;
        message.type = requete_;
        xcb_send_event(connexion_, 0, racine,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connexion_);
        // The answer is a property on the window; its change event belongs to Qt's
        // queue, so the property itself is read until it is there.
        const auto fin = std::chrono::steady_clock::now() + kAttenteReponse;
        while (!Annonce(fenetre) && std::chrono::steady_clock::now() < fin)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* evenement = static_cast<const xcb_generic_event_t*>(message);
        const xcb_window_t nous = static_cast<xcb_window_t>(cadre_.fenetre_.internalWinId());
        switch (evenement->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            // Answering the request, a manager (openbox) may send the window a made-up
            // ConfigureNotify with the size it had then, before the window was sized to
            // the frame. Qt would take it for a resize after the real one and the window
            // would be fixed at the old size: until the first map, such events go.
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(evenement);
            return avantCarte_ && (evenement->response_type & 0x80) != 0 && configure->window == nous;
        }
        case XCB_MAP_NOTIFY:
            if (reinterpret_cast<const xcb_map_notify_event_t*>(evenement)->window == nous)
                avantCarte_ = false;
            return false;
        case XCB_PROPERTY_NOTIFY:
            break;
        default:
            return false;
        }
        const auto* propriete = reinterpret_cast<const xcb_property_notify_event_t*>(evenement);
        if (propriete->atom == extents_ && propriete->window == nous && cadre_.changement_) {
            // Run after Qt is done with the event, outside its event handling.
            QMetaObject::invokeMethod(
                &cadre_, [c = &cadre_] { c->changement_(); }, Qt::QueuedConnection);
        }
        return false; // Qt sees every event as before
    }

private:
    CadreFenetre& cadre_;
    xcb_connection_t* connexion_;
    xcb_atom_t extents_ = XCB_ATOM_NONE;
    xcb_atom_t requete_ = XCB_ATOM_NONE;
    xcb_atom_t verification_ = XCB_ATOM_NONE;
    xcb_atom_t supporte_ = XCB_ATOM_NONE;
    bool avantCarte_ = false; // frame asked for, window not mapped yet
};

CadreFenetre::CadreFenetre(QWidget& fenetre, std::function<void()> changement)
    : QObject(&fenetre), fenetre_(fenetre), changement_(std::move(changement))
{
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t* connexion = x11->connection())
            ecoute_ = std::make_unique<Ecoute>(*this, connexion);
    }
}

CadreFenetre::~CadreFenetre() = default;

void CadreFenetre::Demander()
{
    if (ecoute_)
        ecoute_->Demander(static_cast<xcb_window_t>(fenetre_.winId()));
}

QMargins CadreFenetre::Marges() const
{
    if (ecoute_ && fenetre_.internalWinId() != 0) {
        if (const std::optional<QMargins> annonce = ecoute_->Annonce(static_cast<xcb_window_t>(fenetre_.internalWinId())))
            return *annonce;
    }
    const QRect dedans = fenetre_.geometry(), cadre = fenetre_.frameGeometry();
    return QMargins(dedans.left() - cadre.left(), dedans.top() - cadre.top(), cadre.right() - dedans.right(),
                    cadre.bottom() - dedans.bottom());
}

} // namespace vz
