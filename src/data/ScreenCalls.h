#pragma once

// The calls the data service makes up into the screens. The screens live above this library, so
// each screen controller implements one of these small interfaces; deriving from it registers the
// controller as the interface's current implementation for as long as it lives. With none
// registered a call does nothing (and a query gives none), so the data service works headless.
//
// The names are distinct from Registered<T>::Instance() on purpose: a controller that derives from
// both must not end up with two ambiguous Instance() functions.

#include "records/Records.h"

#include <functional>

namespace data {

// As with Registered<T>, the base is cast to the interface only when asked, never while it is
// being constructed or destroyed.
template <class T>
class ScreenCall {
public:
    static T *current() { return s_current ? static_cast<T *>(s_current) : nullptr; }

protected:
    ScreenCall() { s_current = this; }
    ~ScreenCall()
    {
        if (s_current == this)
            s_current = nullptr;
    }
    ScreenCall(const ScreenCall &) = delete;
    ScreenCall &operator=(const ScreenCall &) = delete;

private:
    static inline ScreenCall *s_current = nullptr;
};

// The board (MenuManagement).
class BoardCalls : public ScreenCall<BoardCalls> {
public:
    virtual ~BoardCalls() = default;
    virtual void populateGrid() {}
    virtual void logout() {}
    virtual void onReanudarOk(qint32 idEstado) { Q_UNUSED(idEstado) }
    // Neither the service nor the device holds the saved state of the transfer to resume.
    virtual void onReanudarSinPausa() {}
    // The board's _trasladoEnCurso: none when no transfer is in progress.
    virtual records::Ref<records::Traslado> trasladoEnCurso() const { return {}; }

    // Chat screen part. A non-empty batch of downloaded messages has been merged; unreadBefore is
    // the unread count from before it. The board adds the bubbles, marks the batch read while the
    // chat is open (GenericDataManagement::markRead) and recounts (setMensajesRecibidos).
    virtual void onMensajesOk(const records::RefList<records::Mensaje> &batch, qint32 unreadBefore)
    {
        Q_UNUSED(batch) Q_UNUSED(unreadBefore)
    }
    // The unread badge: hidden for 0, otherwise shown with the count.
    virtual void showMensajesRecibidos(qint32 count) { Q_UNUSED(count) }

    // A transfer answer was read and merged (an empty one too: nothing changed); the read buffer's
    // transfers are what the service has assigned. The board's rebuild follows later in the chain.
    virtual void trasladosDescargados() {}
    // While the bearer walks a transfer: the bearer's transfers as the service holds them now (a
    // non-empty answer: something changed since the stamp). Nothing of it has been merged.
    virtual void trasladosWhileWalking(const records::RefList<records::Traslado> &answer) { Q_UNUSED(answer) }
};

// The step screen (PasosManagement).
class StepCalls : public ScreenCall<StepCalls> {
public:
    virtual ~StepCalls() = default;
    virtual void onTerminarDemoraOk(qint32 idEstado) { Q_UNUSED(idEstado) }
    // Neither the service nor the device holds the state the delayed transfer had.
    virtual void onTerminarDemoraSinPausa() {}
};

// The dialog service (DialogManagement).
class DialogCalls : public ScreenCall<DialogCalls> {
public:
    virtual ~DialogCalls() = default;
    virtual void showDialogErrorConexion() {}
    // The phone's disk is full. changeMade false: the change the bearer asked for was refused
    // whole, nothing of it made. True: a change already made could not be stored on the phone and
    // is sent from memory only.
    virtual void showDialogNoGuardado(bool changeMade) { Q_UNUSED(changeMade) }
    virtual void ShowDesconectado(std::function<void()> onDesconectado) { Q_UNUSED(onDesconectado) }
};

// The start-up and login controller (LoginManagement).
class LoginCalls : public ScreenCall<LoginCalls> {
public:
    virtual ~LoginCalls() = default;
    // The read buffer's record of the logged-in bearer; none when nobody is logged in.
    virtual records::Ref<records::UsuarioCamillero> getLogin() const { return {}; }
    // The full catalogue chain failed on a device that never synchronised; `what` names the list
    // that could not be read, in plain Spanish ("los sitios").
    virtual void onCatalogueFailed(const QString &what) { Q_UNUSED(what) }
};

} // namespace data
