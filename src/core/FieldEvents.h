#pragma once
// Enter, arriving in and leaving a field, as the entry windows react to them: Enter
// runs its handler (usually moving on) and is swallowed; arriving and leaving run
// theirs. Another window taking the focus for a moment (a message) is neither.
//
// A window's answers to the signals the focus leaving a field sends (a field's
// editingFinished, the application's focusChanged) go through here too (onSignal),
// because a window answers its fields only while it is whole. A window destroyed
// while it shows has freed its members by the time QDialog's destructor hides it;
// hiding moves the focus out of its field, and none of that reaches the window any
// more. tests/widgets/test_window_teardown holds every registered window to it.
#include <QObject>
#include <functional>
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class QDialog;
class QWidget;

namespace fieldevents_detail {

template <class F, class Args, std::size_t... I>
constexpr bool takes(std::index_sequence<I...>)
{
    return std::is_invocable_v<F&, std::tuple_element_t<I, Args>...>;
}

template <class F, class Args, std::size_t... I>
void callWith(F& f, const Args& args, std::index_sequence<I...>)
{
    std::invoke(f, std::get<I>(args)...);
}

// The handler called with as many of the signal's first arguments as it takes, as
// Qt calls a slot.
template <std::size_t N, class F, class Args>
void callLeading(F& f, const Args& args)
{
    if constexpr (takes<F, Args>(std::make_index_sequence<N>{}))
        callWith(f, args, std::make_index_sequence<N>{});
    else if constexpr (N > 0)
        callLeading<N - 1>(f, args);
    else
        static_assert(N > 0, "the handler takes none of the signal's first arguments");
}

} // namespace fieldevents_detail

class FieldEvents : public QObject {
public:
    // The window's own class: from the moment its destructor has run (its members
    // freed) no handler is called. Created in a frame shared by several windows, the
    // frame's class: its members are the ones the handlers read.
    template <class Window>
    explicit FieldEvents(Window* window)
        : QObject(window)
        , m_window(window)
        , m_whole([](QObject* w) { return dynamic_cast<Window*>(w) != nullptr; })
    {
        static_assert(std::is_base_of_v<QObject, Window>);
        static_assert(!std::is_same_v<Window, QObject> && !std::is_same_v<Window, QWidget>
                          && !std::is_same_v<Window, QDialog>,
                      "FieldEvents takes the window's own class, whose members its handlers read");
    }

    void onEnter(QWidget* field, std::function<void()> handler);
    void onLeave(QWidget* field, std::function<void()> handler);
    void onArrive(QWidget* field, std::function<void()> handler);
    // Enter moves the focus along the fields in order (the last one's Enter goes to `last`).
    void chain(std::initializer_list<QWidget*> fields);
    void chain(const std::vector<QWidget*>& fields);

    // The window's answer to a signal of one of its fields (or of the application),
    // called with as many of the signal's first arguments as it takes.
    template <class Sender, class Signal, class Handler>
    QMetaObject::Connection onSignal(const Sender* sender, Signal signal, Handler handler)
    {
        return QObject::connect(sender, signal, this, [this, handler = std::move(handler)](const auto&... args) mutable {
            if (whole()) {
                const auto all = std::forward_as_tuple(args...);
                fieldevents_detail::callLeading<sizeof...(args)>(handler, all);
            }
        });
    }

    // The window has not begun to go: its own destructor has not run.
    bool whole() const { return m_whole(m_window); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asked while the window is being destroyed, the cast sees the class whose
    // destructor is running (QDialog's, once the window's own has finished).
    QObject* m_window;
    bool (*m_whole)(QObject*);
    std::map<QObject*, std::function<void()>> m_enter, m_leave, m_arrive;
    bool m_running = false;
};
