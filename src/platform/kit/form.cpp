#include "platform/kit/form.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPointer>

#include <unordered_map>
#include <vector>

namespace kit {
namespace {

// One registry for the whole program. Windows are held through QPointer, so an entry of a
// window deleted by other means reads as null instead of dangling.
struct Registry {
    std::unordered_map<std::type_index, QPointer<QWidget>> byType;
    QList<QPointer<QWidget>> order; // load order

    // Types being constructed by form<W>(), innermost last; `claimed` is set by the Form base
    // constructor of the new window.
    struct Loading {
        std::type_index type;
        bool claimed = false;
    };
    std::vector<Loading> loading;
};

Registry& registry() {
    static Registry r;
    return r;
}

void enroll(QWidget* w) {
    Registry& r = registry();
    r.order.append(w);
    if (!r.loading.empty() && !r.loading.back().claimed) {
        r.loading.back().claimed = true;
        r.byType[r.loading.back().type] = w;
    }
}

void forget(QWidget* w) {
    Registry& r = registry();
    r.order.removeIf([w](const QPointer<QWidget>& p) { return p.isNull() || p.data() == w; });
    for (auto it = r.byType.begin(); it != r.byType.end();) {
        if (it->second.isNull() || it->second.data() == w)
            it = r.byType.erase(it);
        else
            ++it;
    }
}

} // namespace

namespace detail {

QWidget* loadedWidget(std::type_index type) {
    Registry& r = registry();
    const auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second.data();
}

LoadScope::LoadScope(std::type_index type) {
    registry().loading.push_back({type, false});
}

LoadScope::~LoadScope() {
    registry().loading.pop_back();
}

void runLoadSteps(Form* w) {
    if (w && !w->isUnloading())
        w->loadEvent();
}

} // namespace detail

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    enroll(this);
}

Form::~Form() {
    forget(this);
}

bool Form::loadBackground() {
    const bool loaded = background.load();
    update();
    return loaded;
}

void Form::closeEvent(QCloseEvent* event) {
    if (unloading) { // a close from inside the unload steps: they already run
        event->accept();
        return;
    }
    if (!queryUnload()) {
        event->ignore();
        return;
    }
    unloading = true;
    unloadEvent();
    forget(this);
    event->accept();
    deleteLater();
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::Resize)
        background.prepare(size());
    return QWidget::event(event);
}

void Form::paintEvent(QPaintEvent* event) {
    if (!background.isNull()) {
        QPainter painter(this);
        background.paint(painter, rect());
    }
    QWidget::paintEvent(event);
}

void unloadForm(QWidget* w) {
    // A Form unloads itself in its close handler; any other widget is only closed.
    if (w)
        w->close();
}

QList<QWidget*> loadedForms() {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& p : std::as_const(registry().order)) {
        if (!p.isNull())
            out.append(p.data());
    }
    return out;
}

void unloadAllForms() {
    for (;;) {
        const QList<QWidget*> forms = loadedForms();
        if (forms.isEmpty())
            return;
        unloadForm(forms.last());
        if (loadedForms().size() >= forms.size())
            return;
    }
}

} // namespace kit
