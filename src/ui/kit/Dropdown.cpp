/*
 * Holds a list of options with one selected index and the text drawn for it. Changes to options or
 * index bring the index into range, then call refresh(), which emits only if the drawn text
 * differs.
 */
#include "ui/kit/Dropdown.h"

#include <algorithm>

namespace kit {

Dropdown::Dropdown(const QString &name) : Element(name) {}

int Dropdown::clamped(int index) const
{
    return m_options.isEmpty() ? 0 : std::clamp(index, 0, int(m_options.size()) - 1);
}

void Dropdown::setOptions(const QStringList &options)
{
    if (options == m_options)
        return;
    m_options = options;
    emit optionsChanged();
    // Cutting the list to 2 options with index 4 selected moves the index to 1.
    const int index = clamped(m_index);
    if (index != m_index) {
        m_index = index;
        emit selectedIndexChanged();
    }
    refresh();
}

void Dropdown::setSelectedIndex(int index)
{
    index = clamped(index);
    if (index != m_index) {
        m_index = index;
        emit selectedIndexChanged();
    }
    refresh();
}

QString Dropdown::selectedText() const
{
    // The check covers the empty list, where the index is 0.
    return m_index < m_options.size() ? m_options.at(m_index) : QString();
}

void Dropdown::refresh()
{
    const QString shown = selectedText();
    if (shown == m_shownText)
        return;
    m_shownText = shown;
    emit shownTextChanged();
}

void Dropdown::setInteractable(bool interactable)
{
    if (interactable == m_interactable)
        return;
    m_interactable = interactable;
    emit interactableChanged();
}

void Dropdown::copyOwnState(const Element &from)
{
    const auto &other = static_cast<const Dropdown &>(from);
    // Options go first, since setSelectedIndex() clamps against the list in place at that moment.
    setOptions(other.m_options);
    setSelectedIndex(other.m_index);
    setInteractable(other.m_interactable);
    if (m_shownText != other.m_shownText) {
        m_shownText = other.m_shownText;
        emit shownTextChanged();
    }
}

void Dropdown::choose(int index)
{
    if (!m_interactable || !shownInTree())
        return;
    setSelectedIndex(index);
    // Emitted even when the same option is picked again; m_index is the clamped value.
    emit chosen(m_index);
}

} // namespace kit
