#pragma once
// The windows of the programs: each is one global instance, loaded on first use, shown without
// blocking and "unloaded" by closing, which destroys it. The next use loads a fresh instance,
// so its constructor (the design: controls and their initial state) and its loadEvent() (the
// load steps) run again.
//
//     kit::showForm<EntryWindow>()->setWindowTitle("...");   // load if needed, show, fill
//     if (auto* p = kit::loadedForm<ProgressWindow>())       // only when it is open
//         p->bar->setValue(n);
//     kit::unloadForm(kit::loadedForm<ProgressWindow>());
//
// Code that runs on while events are processed (progress loops, message boxes) must reach a
// window again through form<W>() or loadedForm<W>(), or hold it in a QPointer: the user may
// have closed it meanwhile, and an unloaded window is destroyed once control returns to the
// event loop.

#include "platform/kit/background.h"

#include <QList>
#include <QWidget>

#include <type_traits>
#include <typeindex>

class QCloseEvent;
class QPaintEvent;

namespace kit {

class Form;
namespace detail {
void runLoadSteps(Form* w);
} // namespace detail

// Base of every window of the programs. A Form is always a top-level window (a parent only
// owns it) and must be created on the heap, normally through form<W>().
//
// Closing it (close box, close(), unloadForm) unloads it: queryUnload() may refuse; otherwise
// unloadEvent() runs, the registry forgets the window at once and it is destroyed later
// (deleteLater). The unload path runs once: a close while the window is unloading does nothing
// more. A subclass that overrides closeEvent and ignores the event keeps the window loaded.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Paints fundo.gif of the program folder behind the window, scaled to it. A missing or
    // unreadable file leaves no background. Returns whether the picture loaded.
    bool loadBackground();
    bool hasBackground() const { return !background.isNull(); }

    // True from the start of the unload steps until the window is destroyed.
    bool isUnloading() const { return unloading; }

protected:
    // The window's load steps, run by form<W>() right after construction, once the window is
    // registered: procedures they call reach this same instance through form<W>(). A window
    // created with plain new W() does not run them.
    virtual void loadEvent() {}
    // Asked before unloading; false keeps the window loaded (the close is ignored).
    virtual bool queryUnload() { return true; }
    // The window's own unload steps. The window is still registered while they run, so
    // form<W>() gives this same instance and loadedForms() still lists it.
    virtual void unloadEvent() {}

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend void detail::runLoadSteps(Form* w);
    BackgroundPicture background;
    bool unloading = false;
};

namespace detail {
QWidget* loadedWidget(std::type_index type);

// While form<W>() constructs W, the Form base constructor registers the new window under W,
// so that the load steps may already reach it through form<W>().
class LoadScope {
public:
    explicit LoadScope(std::type_index type);
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
};
} // namespace detail

// The instance of W, or nullptr when W is not loaded (or is being unloaded and already
// forgotten).
template <class W> W* loadedForm() {
    static_assert(std::is_base_of_v<Form, W>, "windows of the registry derive from kit::Form");
    return static_cast<W*>(detail::loadedWidget(std::type_index(typeid(W))));
}

// The instance of W, loaded when absent: constructed with new W(), then its loadEvent() runs.
// Not shown: a window loaded this way stays hidden until shown.
template <class W> W* form() {
    if (W* w = loadedForm<W>())
        return w;
    W* w = nullptr;
    {
        detail::LoadScope scope{std::type_index(typeid(W))};
        w = new W();
    }
    detail::runLoadSteps(w);
    return w;
}

// form<W>(), then shown without blocking, raised and activated. A window that unloaded itself
// during its load steps is not shown.
template <class W> W* showForm() {
    W* w = form<W>();
    if (w->isUnloading())
        return w;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// Unloads one window, exactly as its close box does (a widget that is not a Form is only
// closed). Null is ignored.
void unloadForm(QWidget* w);

// The loaded windows in load order (a window being unloaded is listed until its unload steps
// have run).
QList<QWidget*> loadedForms();

// Unloads every loaded window, the most recently loaded first, and stops at the first window
// that stays loaded (it refused, or it is already unloading, as a main window that calls this
// from its own unload steps is).
void unloadAllForms();

} // namespace kit
