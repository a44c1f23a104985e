// The data service's calls about messages: the chat does the work.
#include "ui/board/BoardChat.h"
#include "ui/board/MenuManagement.h"

void MenuManagement::showMensajesRecibidos(qint32 count)
{
    m_chat->showUnread(count);
}

void MenuManagement::onMensajesOk(const records::RefList<records::Mensaje> &batch, qint32 unreadBefore)
{
    m_chat->showBatch(batch, unreadBefore);
}
