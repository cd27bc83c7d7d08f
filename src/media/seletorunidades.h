#pragma once
// A drive selector whose list is made again each time the user opens its drop-down: a disc or
// a stick put in after the list was made is mounted only then, and must be on offer.

#include <QComboBox>

#include <functional>
#include <utility>

namespace media {

class SeletorUnidades : public QComboBox {
public:
    SeletorUnidades(QWidget* pai, std::function<void()> antesDeAbrir)
        : QComboBox(pai), antesDeAbrir_(std::move(antesDeAbrir)) {}
    void showPopup() override {
        if (antesDeAbrir_)
            antesDeAbrir_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> antesDeAbrir_;
};

} // namespace media
