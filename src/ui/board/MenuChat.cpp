// The board's chat handlers and the data service's calls about messages: the chat does the work.
#include "ui/board/BoardChat.h"
#include "ui/board/MenuManagement.h"

void MenuManagement::onBtnChat()
{
    m_chat->open();
}

void MenuManagement::onBtnChatVolver()
{
    m_chat->close();
}

void MenuManagement::btnEnviar()
{
    m_chat->send();
}

void MenuManagement::showMensajesRecibidos(qint32 count)
{
    m_chat->showUnread(count);
}

void MenuManagement::onMensajesOk(const records::RefList<records::Mensaje> &batch, qint32 unreadBefore)
{
    m_chat->showBatch(batch, unreadBefore);
}
