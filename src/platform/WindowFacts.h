#pragma once

#include <QPointer>
#include <QSize>
#include <optional>

#include <QWindow>

namespace platform {

// What the screen layout needs to know about the device's window, in physical pixels.
class WindowFacts {
public:
    virtual ~WindowFacts() = default;
    virtual QSize screenSize() const = 0;
    virtual int keyboardHeight() const = 0; // the on-screen keyboard's height, 0 when none
};

// The desktop window stands in for the phone's screen. The size comes from, in this order: a size
// the application set, the given window, the window expected (its logical size on the primary
// screen, while it is still being made), the primary screen. The keyboard height comes from
// QInputMethod (0 on a desktop) unless overridden, as the scenario runner's "keyboard N" does.
class DesktopWindowFacts final : public WindowFacts {
public:
    explicit DesktopWindowFacts(QWindow *window = nullptr) : m_window(window) {}
    QSize screenSize() const override;
    int keyboardHeight() const override;

    void setWindow(QWindow *window) { m_window = window; }
    void expectWindow(QSize logical) { m_expected = logical; }
    void setScreenSize(std::optional<QSize> size) { m_size = size; }
    void setKeyboardHeight(std::optional<int> pixels) { m_keyboard = pixels; }

private:
    QPointer<QWindow> m_window;
    std::optional<QSize> m_expected;
    std::optional<QSize> m_size;
    std::optional<int> m_keyboard;
};

// Test double.
class FakeWindowFacts final : public WindowFacts {
public:
    explicit FakeWindowFacts(QSize size = QSize(1080, 1920), int keyboard = 0) : m_size(size), m_keyboard(keyboard) {}
    QSize screenSize() const override { return m_size; }
    int keyboardHeight() const override { return m_keyboard; }
    void setScreenSize(QSize size) { m_size = size; }
    void setKeyboardHeight(int pixels) { m_keyboard = pixels; }

private:
    QSize m_size;
    int m_keyboard;
};

} // namespace platform
